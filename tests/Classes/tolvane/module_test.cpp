/*
 * Launches the tolvane module from a text of parts split by "|" and checks the parsed fields, the
 * page OnInit opens, the request that page sends, and how the module ends. A table of launch texts
 * drives the parsing test. The other tests share the fixture's m_transport, which holds scripted
 * replies, and m_parent, which records what the module passes up. Where an outcome depends on a
 * reply, the reply is scripted before OnInit and Settle runs before the outcome is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TolvaneTestKit.h"
#include "game/Game.h"
#include "tolvane/HistoryPage.h"
#include "tolvane/HomePage.h"
#include "tolvane/Module.h"

namespace {

using tolvanetest::Parent;
using tolvanetest::ReadingTest;

// One launch text with the values it must give. After the leading name the parts are user, grade,
// mode, week, guest flag and, at times, a seventh part for thisdayId.
struct LaunchCase {
    const char* text;
    std::string userId;
    int gradeId;
    int mode;
    int weekId;
    int guestFlag;
    // The seventh part counts in mode 2 and not in mode 0: "...|2|55|0|9" gives 9, "...|0|55|1|9"
    // gives 0. A mode 2 text that lacks it gives 0.
    int thisdayId;
    bool history;  // the past-weeks page opens first
};

class ModuleLaunchTest : public ReadingTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(ModuleLaunchTest, FieldsAndFirstPage) {
    const LaunchCase& c = GetParam();
    NiPointer<tolvane::Module> module = new tolvane::Module(&m_parent, c.text);
    // Nothing but the constructor has run yet, so the fields must be parsed there and not in
    // OnInit.
    EXPECT_EQ(c.userId, module->GetUserId());
    EXPECT_EQ(c.gradeId, module->GetGradeId());
    EXPECT_EQ(c.mode, module->GetMode());
    EXPECT_EQ(c.weekId, module->GetWeekId());
    EXPECT_EQ(c.guestFlag, module->GetGuestFlag());
    EXPECT_EQ(c.thisdayId, module->GetThisdayId());

    module->OnInit();
    GameState* child = module->GetChild();
    ASSERT_NE(nullptr, child);
    if (c.history) {
        auto* page = dynamic_cast<tolvane::HistoryPage*>(child);
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(c.gradeId, page->GetGradeId());
        // The whole list is compared, so a second request fails the test as much as a wrong URL.
        EXPECT_EQ(std::vector<std::string>{std::string(tolvanetest::kRoot) + "/IOS/NewQRLMList?gradeid=" +
                                           std::to_string(c.gradeId) + "&p=1&ps=50"},
                  ServiceUrls());
    } else {
        auto* page = dynamic_cast<tolvane::HomePage*>(child);
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(c.weekId, page->GetWeekId());
        // The week id comes from the text, while the week number is still 0 straight after OnInit.
        EXPECT_EQ(0, page->GetWeekNumber());
        EXPECT_EQ(c.userId, page->GetUserId());
        EXPECT_EQ(c.guestFlag, page->GetGuestFlag());
        EXPECT_EQ(c.thisdayId, page->GetThisdayId());
        EXPECT_EQ(c.mode, page->GetMode());
    }
    module->OnShutdown();
}

// Of these rows just the one with mode 1 opens the history page. A text that stops after the user,
// "Tolvane|123", loses even that user and reads as all defaults, while an empty user in a full
// text leaves the other parts intact. The lowest int is written as -2147483647 - 1 because
// 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    LaunchTexts, ModuleLaunchTest,
    ::testing::Values(LaunchCase{"Tolvane|123|2|1|55|0", "123", 2, 1, 55, 0, 0, true},
                      LaunchCase{"Tolvane|123|2|0|55|1", "123", 2, 0, 55, 1, 0, false},
                      LaunchCase{"Tolvane|123|2|2|55|0|9", "123", 2, 2, 55, 0, 9, false},
                      LaunchCase{"Tolvane|123|2|2|55|0", "123", 2, 2, 55, 0, 0, false},
                      LaunchCase{"Tolvane|123|2|0|55|1|9", "123", 2, 0, 55, 1, 0, false},
                      LaunchCase{"Tolvane|123", "", 0, 0, 0, 0, 0, false},
                      LaunchCase{"Tolvane||2|0|55|0", "", 2, 0, 55, 0, 0, false},
                      // Outsized numbers clamp, text reads 0, a number with text after it reads its digits.
                      LaunchCase{"Tolvane|7|99999999999|x|-99999999999|1a", "7", 2147483647, 0, -2147483647 - 1, 1,
                                 0, false}));

// Left as it is, the "&" in the user id would end the value and begin another parameter.
TEST_F(ReadingTest, TheWeeklyPageAsksForItsWeekWithEncodedValues) {
    NiPointer<tolvane::Module> module = new tolvane::Module(&m_parent, "Tolvane|a&b c|2|0|55|0");
    module->OnInit();
    EXPECT_EQ(std::vector<std::string>{std::string(tolvanetest::kRoot) +
                                       "/IOS/NewQRLMListByWeekID?wid=55&userid=a%26b%20c"},
              ServiceUrls());
    module->OnShutdown();
}

TEST_F(ReadingTest, ActionsReachTheChildAndExitReachesTheParent) {
    // A successful empty list, so the "Exit" checked below comes from the back key and not from a
    // failed load.
    m_transport->Always("NewQRLMListByWeekID", httptest::RecordingTransport::Reply(200, tolvanetest::ListReply({})));
    NiPointer<tolvane::Module> module = new tolvane::Module(&m_parent, "Tolvane|1|2|0|55|0");
    module->OnInit();
    ASSERT_TRUE(Settle());
    // No web view and no hub: the back key leaves the page, and the module passes "Exit" up once.
    module->OnAction("key_back");
    module->OnAction("key_back");
    EXPECT_EQ(std::vector<std::string>{"Exit"}, m_parent.Names());
    module->OnShutdown();
}

TEST_F(ReadingTest, AFailedListEndsTheModule) {
    host::HostActivity::SetReachability(0);
    m_transport->Always("NewQRLMListByWeekID", httptest::RecordingTransport::Failure("refused"));
    NiPointer<tolvane::Module> module = new tolvane::Module(&m_parent, "Tolvane|1|2|0|55|0");
    module->OnInit();
    ASSERT_TRUE(Settle());
    // The loading overlay's dialogs: first failure, then no network; each answered with its button.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(host::EngineJavaHelper::Click(0));
        // The next click needs the next dialog on screen, and after the last one the "Exit" must
        // have gone up.
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(std::vector<std::string>{"Exit"}, m_parent.Names());
    module->OnShutdown();
}

TEST_F(ReadingTest, GameOpensTheModuleFromItsRow) {
    // The game object is shared by the whole process, so it is reset before and after to keep
    // state from passing between tests.
    Game::Instance()->Reset();
    // The question mark closes the name; without it the text would also occur in
    // NewQRLMListByWeekID.
    m_transport->Always("NewQRLMList?", httptest::RecordingTransport::Reply(200, tolvanetest::HistoryReply({})));
    Game::Instance()->ChangeStateByParam("Tolvane|1|2|1|55|0");
    auto* module = dynamic_cast<tolvane::Module*>(Game::Instance()->GetGameState());
    ASSERT_NE(nullptr, module);
    EXPECT_NE(nullptr, dynamic_cast<tolvane::HistoryPage*>(module->GetChild()));
    Game::Instance()->Reset();
}

}  // namespace
