// The contest module against the in-process devserver over loopback, through its own network manager and
// the desktop socket helper: the configuration, the contest's socket, the sign-in by user id with a role
// created, the lobby, the play count and a room with its seat; then a whole table to its results.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../ModuleLoopback.h"
#include "ContestModule.h"
#include "EventServiceModule.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "game/GameState.h"
#include "zldbp/Lobby.h"
#include "zldbp/Module.h"
#include "zldbp/Table.h"

namespace {

using Strings = std::vector<std::string>;

// Stands in for the application around the module. State changes and commands are written to
// calls, so an empty list at the end of a test shows that the module asked for neither. Packets
// and their handlers are ignored.
class Parent : public GameState::IDelegate {
public:
    void ChangeState(const std::string& name, int a, int) override { calls.push_back(name + " " + std::to_string(a)); }
    void ChangeState(const std::string& name, const std::string&, const std::string&) override { calls.push_back(name); }
    void RunCmd(const std::string& name, int) override { calls.push_back(name); }
    void SendPacket(PacketBase&) override {}
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    // Really switches the scene, so that the module's screens can be found and tapped. It is not
    // written to calls, because scene changes are expected. The pointer must be an engine::Scene,
    // as the cast from void* checks nothing.
    void ChangeScene(void* scene, int) override {
        engine::Director::getInstance()->replaceScene(static_cast<engine::Scene*>(scene));
    }
    Strings calls;
};

// Runs the module and the server in one test. Progress is made inside PumpUntil, so a test waits
// for a record or a screen state before it takes the next step.
class ContestLoopbackTest : public moduletest::ModuleLoopbackTest {
protected:
    // The table starts soon; its game is long enough for any machine.
    void BeforeStart() override { server_.Find<devserver::ContestModule>()->Tables().SetTimes(200, 120); }
    // The other services' roots, the contest's port and the chosen subject.
    void SetUp() override {
        // The base part must succeed first, since the server's URL and contest port are read
        // below. The macro leaves SetUp at once when the base reports a fatal failure.
        ASSERT_NO_FATAL_FAILURE(ModuleLoopbackTest::SetUp());
        const std::string root = server_.BaseUrl();
        // Removes the trailing slash, because the paths joined on later, such as kBaseApiPath,
        // follow the root directly.
        const std::string services = root.substr(0, root.size() - 1);
        AppSettings::Set(AppSettings::kEventServiceRoot, services);
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, services);
        AppSettings::Set(AppSettings::kMainSiteRoot, services);
        AppSettings::Set(AppSettings::kContestPort, std::to_string(server_.ContestPort()));
        g_BaseAPIUrl = services + devserver::EventServiceModule::kBaseApiPath;
        engine::KeyValueStore::getInstance()->setIntegerForKey(zldbp::kSubjectKey, 2);
        Show(engine::Scene::create());
    }
    void TearDown() override {
        // module_ is still null when SetUp failed or the test stopped early. The module is shut
        // down and let go before the base fixture is taken down, and the global URL is cleared so
        // that it does not reach the next test.
        if (module_) module_->OnShutdown();
        module_ = nullptr;
        ModuleLoopbackTest::TearDown();
        g_BaseAPIUrl.clear();
    }

    // Signs in as the pupil and takes a seat in the room; true once the table is the module's step.
    bool SitDown(int room) {
        // The fields are separated by bars. The second, 10002, is the user id seen in the server's
        // records, and the last, 6, is the grade that the lobby reports.
        module_ = new zldbp::Module(&parent_, "VevIzOdIzIdi|10002|a.png|李小红|6");
        module_->OnInit();
        // The cast serves as the test for which step is current: it gives null while another step
        // is running.
        if (!PumpUntil([&] { return dynamic_cast<zldbp::Lobby*>(module_->GetCurrentStep()) != nullptr; })) return false;
        auto* lobby = dynamic_cast<zldbp::Lobby*>(module_->GetCurrentStep());
        // The lobby can be the current step before its rooms are on the screen, so the room's node
        // is awaited before its button is used.
        if (!PumpUntil([&] { return lobby->GetScreen()->GetNodeByRoomId(room) != nullptr; })) return false;
        lobby->GetScreen()->OnRoomButtonClick(lobby->GetScreen()->GetNodeByRoomId(room)->getChildByName("Button_2"));
        return PumpUntil([&] { return dynamic_cast<zldbp::Table*>(module_->GetCurrentStep()) != nullptr; });
    }
    // Null when the current step is not a table. The step is looked up on each call, so no old
    // table is kept here.
    zldbp::Table* CurrentTable() const { return dynamic_cast<zldbp::Table*>(module_->GetCurrentStep()); }
    // Gives an empty string when the table, its screen, the node or a text widget at that path is
    // absent, so it can be polled in PumpUntil before the question is shown.
    std::string Shown(const char* path) const {
        zldbp::Table* table = CurrentTable();
        auto* text = table && table->GetScreen()
                         ? dynamic_cast<engine::ui::Text*>(engine::testing::findNode(path, table->GetScreen()))
                         : nullptr;
        return text ? text->getString() : "";
    }
    // Taps the answer button showing the text; false when none shows it.
    bool Answer(const std::string& text) {
        // Call this only while a table with its screen is the current step; the pointers are used
        // without a check.
        zldbp::Table* table = CurrentTable();
        for (const char* name : {"Button_1", "Button_2", "Button_3", "Button_4"}) {
            engine::Node* button = engine::testing::findNode(name, table->GetScreen());
            auto* label = button ? dynamic_cast<engine::ui::Text*>(button->getChildByName("Text")) : nullptr;
            // Hidden buttons are passed over even if their label matches. The whole label must be
            // equal: "2" does not pick a button showing "28".
            if (label && button->isVisible() && label->getString() == text) {
                table->GetScreen()->OnOptionClick(button);
                return true;
            }
        }
        return false;
    }

    // Declared before module_ and so destroyed after it, because the module is given a pointer to
    // this object.
    Parent parent_;
    NiPointer<zldbp::Module> module_;
};

// Walks the way that SitDown takes, but step by step, so that the server's records can be checked
// in between.
TEST_F(ContestLoopbackTest, SignsInOnTheContestsSocketThenEntersARoomAndIsSeated) {
    module_ = new zldbp::Module(&parent_, "VevIzOdIzIdi|10002|a.png|李小红|6");
    module_->OnInit();
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<zldbp::Lobby*>(module_->GetCurrentStep()) != nullptr; }));
    // These two records need no wait: the lobby has been reached, and sign-in comes before it.
    EXPECT_TRUE(Recorded("sign-in: user id 10002 -> account 10002"));
    EXPECT_TRUE(Recorded("sign-in: role of account 10002 gender 1 created"));
    auto* lobby = dynamic_cast<zldbp::Lobby*>(module_->GetCurrentStep());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->GetGrade(), 6) << "the launch grade";
    ASSERT_TRUE(PumpUntil([&] { return Recorded("contest: players of room 607"); }));
    // The number arrives over the socket after the lobby is shown, so the label is polled. The
    // node is looked up anew each time and may still be null.
    ASSERT_TRUE(PumpUntil([&] {
        engine::Node* node = lobby->GetScreen()->GetNodeByRoomId(601);
        auto* count = node ? dynamic_cast<engine::ui::Text*>(node->getChildByName("Text_4")) : nullptr;
        return count && count->getString() == "23";
    })) << "the room's players, from the contest's socket";

    lobby->GetScreen()->OnRoomButtonClick(lobby->GetScreen()->GetNodeByRoomId(601)->getChildByName("Button_2"));
    // Being seated is the last stage of entering, so the play count and the room entry below are
    // checked without waits of their own.
    ASSERT_TRUE(PumpUntil([&] { return Recorded("contest: 10002 seated in room 601"); }));
    EXPECT_TRUE(Recorded("event-service: GetUserCanPlayGameCount 10002 category 1 -> 3"));
    EXPECT_TRUE(Recorded("contest: room 601 entered by 10002"));
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<zldbp::Table*>(module_->GetCurrentStep()) != nullptr; }));
    EXPECT_EQ(module_->GetLastRoom(), 601);
    EXPECT_TRUE(parent_.calls.empty()) << "nothing left the contest";
}

TEST_F(ContestLoopbackTest, AWholeTableWithAWrongAnswerToItsResults) {
    ASSERT_TRUE(SitDown(601));
    ASSERT_TRUE(PumpUntil([&] { return Recorded("contest: table of 10002 in room 601: 4 seats, 6 questions"); }));
    // Kept for the whole game, during which the module stays in this step. It is not used once the
    // lobby is awaited at the end.
    zldbp::Table* table = CurrentTable();
    ASSERT_TRUE(PumpUntil([&] { return table->GetState() == 1 && table->GetQuestions().size() == 6u; }));
    ASSERT_TRUE(PumpUntil([&] { return Shown("Text_4") == "12 × 3 = ?"; }));
    EXPECT_EQ(table->GetSeats().size(), 4u);
    // Seats are found by player id as text. The name at "01" is expected at once, whereas that of
    // 10004 is awaited because it comes from a lookup.
    ASSERT_NE(table->GetSeat("01"), nullptr);
    EXPECT_EQ(table->GetSeat("01")->GetName(), "小熊猫");
    ASSERT_TRUE(PumpUntil([&] { return table->GetSeat("10004")->GetName() == "陈静"; })) << "looked up";
    EXPECT_NE(table->GetSeat("10004")->GetAvatar().find("/avatar/10004.png"), std::string::npos);

    // A wrong answer, since 12 × 3 is 36. It still has to be on one of the buttons, or Answer
    // returns false and the test ends here.
    ASSERT_TRUE(Answer("34"));
    ASSERT_TRUE(PumpUntil([&] { return Recorded("contest: answer of 10002 to question 1 wrong"); }));
    ASSERT_TRUE(PumpUntil([&] { return Recorded("contest: question 2 to 10002"); })) << "after the penalty";
    // The rest right, by what the screen shows.
    const std::vector<std::pair<std::string, std::string>> rights = {
        {"Node_1/Text_6", "1个"}, {"Button_12/Text_6_0", "小猫"}, {"Text_4", "28"}, {"Text_4", "42"}, {"Node_1/Text_6", "梨"}};
    // shown[i] is the text expected at the path rights[i].first, and rights[i].second is the
    // button to tap. Question 1 is already answered, so index i is question i + 2: for i = 2,
    // Text_4 shows "4 × 7 = ?", "28" is tapped and the record names question 4.
    const Strings shown = {"数一数：图中有几个苹果？", "听一听，这是什么动物的叫声？", "4 × 7 = ?", "25+17 = ?", "这是什么水果？"};
    for (std::size_t i = 0; i < rights.size(); ++i) {
        // Waiting for the exact text keeps an answer from going to the previous question: the
        // entries at i = 2 and i = 3 use the same Text_4 node, and only its text tells them apart.
        ASSERT_TRUE(PumpUntil([&] { return Shown(rights[i].first.c_str()) == shown[i]; })) << shown[i];
        ASSERT_TRUE(Answer(rights[i].second)) << shown[i];
        ASSERT_TRUE(PumpUntil([&] { return Recorded("contest: answer of 10002 to question " + std::to_string(i + 2) + " right"); }));
    }
    // The five right answers in a row since the wrong one.
    EXPECT_EQ(table->GetStreak(), 5);
    ASSERT_TRUE(PumpUntil([&] { return engine::testing::findNode("zhili_jiesuan") != nullptr; })) << "the results";
    auto* list = dynamic_cast<engine::ui::ListView*>(engine::testing::findNode("zhili_jiesuan/ListView_1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 4u) << "the four players, who stayed or left";
    // Five right answers make 50, so each is worth 10 and the wrong one adds nothing. Only the
    // beginning of the record is compared, as more may follow the child's score.
    EXPECT_TRUE(PumpUntil([&] { return RecordedStart("contest: table of 10002 ended: 10002 50"); }))
        << "the child's five right answers";
    ASSERT_TRUE(engine::testing::tap("zhili_jiesuan/Button_1"));
    ASSERT_TRUE(PumpUntil([&] { return Recorded("contest: 10002 left the table in room 601"); }));
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<zldbp::Lobby*>(module_->GetCurrentStep()) != nullptr; }));
    EXPECT_TRUE(parent_.calls.empty()) << "nothing left the contest";
}

}  // namespace
