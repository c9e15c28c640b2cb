// Mental arithmetic from its launch to a game: the module's routing, the grade choice, the challenge list
// with its pages and the play-count check, over the shipped layouts and the event service (decoded, with its
// signature checked by the test key).
#include <gtest/gtest.h>

#include "RozOdorTestKit.h"
#include "rozodor/RozOdorGameScene.h"
#include "SpewCapture.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/widgets/PageView.h"
#include "rozodor/RozOdorGameState.h"
#include "rozodor/RozOdorModule.h"
#include "rozodor/SelectGrade.h"
#include "rozodor/SelectLeiZhu.h"

namespace {

using namespace rozodortest;
using rozodor::ChallengeInfo;
using rozodor::SelectGrade;
using rozodor::SelectLeiZhu;

std::string Part(const EventService::Request& r, const std::string& name) {
    for (const auto& p : r.parts) {
        if (p.first == name) return p.second;
    }
    return "<none>";
}

// Keeps the order in which the parts were sent, so comparing with a list checks the order too.
std::vector<std::string> PartNames(const EventService::Request& r) {
    std::vector<std::string> names;
    for (const auto& p : r.parts) names.push_back(p.first);
    return names;
}

bool Shown(const std::string& selector) {
    engine::Node* node = engine::testing::findNode(selector);
    // False for a node that is not found as well as for a hidden one.
    return node && node->isVisible();
}

struct Saver : SelectLeiZhu::IDelegate {
    void SaveSelectedChallengeInfo(NiPointer<ChallengeInfo> challenge) override { saved = challenge; }
    // Takes the module's place as the receiver of the chosen challenge; it stays null as long as
    // the list hands nothing over, which the play-count cases rely on.
    NiPointer<ChallengeInfo> saved;
};

class ArithmeticTest : public RozOdorFixture {
protected:
    void SetUp() override {
        RozOdorFixture::SetUp();
        // Seven challenges make pages of 3, 3 and 1. It is set before any test starts because the
        // list asks for them as soon as it is initialised, also when the module opens it.
        service->AlwaysAnswer(kListCmd, ListReply(7));
    }
    void TearDown() override {
        // A state is shut down before its pointer is dropped and before the base fixture goes.
        // Tests that shut one down themselves set the pointer to null, so it is not shut down a
        // second time here.
        if (module) module->OnShutdown();
        module = nullptr;
        if (list) list->OnShutdown();
        list = nullptr;
        RozOdorFixture::TearDown();
    }
    void Launch(const std::string& param) {
        module = new RozOdorModule(&parent, param);
        module->OnInit();
        // Lets the first screen's scene come up. Unlike OpenList this does not wait for transfers,
        // so the list's request may still be under way.
        engine::testing::runPasses(2);
    }
    SelectLeiZhu::UI* OpenList(int grade = 2, int lastGameId = 0) {
        list = new SelectLeiZhu(&parent, &saver, grade, lastGameId, "10001");
        list->OnInit();
        // The reply must be in before the screen is looked at: challenges, pages and texts come
        // from it.
        Settle();
        return list->GetScreen();
    }
    engine::ui::PageView* Pages() const { return list->GetScreen()->GetWrap()->GetPageView(); }
    engine::Node* ChooseButton(int index) const {
        const auto& all = list->GetScreen()->GetChallenges();
        // The index counts from 0 through all pages, so index 3 is the first challenge of the
        // second page, with GameId 4. An index past the end throws instead of giving null.
        engine::Node* node = all.at(static_cast<size_t>(index))->GetNode();
        return node ? node->getChildByName("Button_2") : nullptr;
    }
    // Calls the handler directly, without a touch, so it works for challenges on any page and
    // takes no part in the page's drag handling.
    void Choose(int index) { list->GetScreen()->OnChallengeButtonClick(ChooseButton(index)); }

    NiPointer<RozOdorModule> module;
    NiPointer<SelectLeiZhu> list;
    Saver saver;
};

// ---- module

TEST_F(ArithmeticTest, TheLaunchAndTheStoredGradeChooseTheFirstScreen) {
    struct Case {
        const char* param;
        int stored;  // -1: none
        const char* screen;
        int grade;
        const char* userId;
    };
    // A stored grade from 1 to 6 wins over the launch: launch 2 with 4 stored opens grade 4. A
    // stored 9 counts as none, so launch 2 is used, and launch 0 leads to the choice. With fewer
    // than five items not even the user id is taken; with five and a bad grade the id is kept.
    const Case cases[] = {
        {"RozOdor|10001|http://a/1.png|小明|4", -1, "SelectLeiZhu", 4, "10001"},
        {"RozOdor|10001|http://a/1.png|小明|5|more", -1, "SelectLeiZhu", 5, "10001"},
        {"RozOdor|10001|http://a/1.png|小明", -1, "SelectGrade", 0, ""},  // four items: nothing is taken
        {"RozOdor|10001|http://a/1.png|小明|7", -1, "SelectGrade", 0, "10001"},
        {"RozOdor|10001|http://a/1.png|小明|0", -1, "SelectGrade", 0, "10001"},
        {"RozOdor|10001|http://a/1.png|小明|x", -1, "SelectGrade", 0, "10001"},
        {"RozOdor|10001|http://a/1.png|小明|2", 4, "SelectLeiZhu", 4, "10001"},
        {"RozOdor|10001|http://a/1.png|小明|2", 9, "SelectLeiZhu", 2, "10001"},  // outside 1 to 6: none stored
        {"RozOdor|10001|http://a/1.png|小明|0", 9, "SelectGrade", 0, "10001"},
        {"RozOdor|10001|http://a/1.png|小明|0", 6, "SelectLeiZhu", 6, "10001"},
    };
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " stored " + std::to_string(c.stored));
        // Each case sets or deletes the key itself, so nothing stored by the case before decides
        // its screen.
        if (c.stored < 0) {
            store->deleteValueForKey(rozodor::kGradeKey);
        } else {
            store->setIntegerForKey(rozodor::kGradeKey, c.stored);
        }
        Launch(c.param);
        EXPECT_EQ(module->GetMyUserId(), c.userId);
        GameState* child = module->GetChild();
        ASSERT_NE(child, nullptr);
        if (std::string(c.screen) == "SelectGrade") {
            auto* choice = dynamic_cast<SelectGrade*>(child);
            ASSERT_NE(choice, nullptr);
            // 0 stands for no current grade, which is also why there is nothing to go back to.
            EXPECT_EQ(choice->GetGrade(), 0);
            EXPECT_FALSE(Shown("Button_7")) << "no current grade: no back button";
        } else {
            auto* challenges = dynamic_cast<SelectLeiZhu*>(child);
            ASSERT_NE(challenges, nullptr);
            EXPECT_EQ(challenges->GetGrade(), c.grade);
            EXPECT_EQ(challenges->GetUserId(), c.userId);
        }
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), c.screen);
        module->OnShutdown();
        module = nullptr;
        // Finishes a list request started by this case before the next one launches.
        Settle();
    }
    // Choosing the first screen and shutting down are the module's own affair; none of the cases
    // tells the parent anything.
    EXPECT_TRUE(parent.calls.empty());
}

TEST_F(ArithmeticTest, TheModuleRoutesItsStatesAndPassesTheRestUp) {
    Launch("RozOdor|10001|http://a/1.png|小明|3");
    module->ChangeState("Exit", 1, 0);
    module->ChangeState("Other", "a", "b");
    module->RunCmd("cmd", 5);
    // The record puts strings in quotes and leaves numbers bare, so the kinds of the arguments are
    // checked along with their values.
    EXPECT_EQ(parent.calls, (Strings{"ChangeState Exit 1 0", "ChangeState Other 'a' 'b'", "RunCmd cmd 5"}));
    // No game has been played since the launch, so the list gets no game to open at.
    EXPECT_EQ(dynamic_cast<SelectLeiZhu*>(module->GetChild())->GetLastGameId(), 0);

    NiPointer<ChallengeInfo> seven = new ChallengeInfo();
    seven->m_gameId = 7;
    // Has to come before the change to "Game": the game state is given the challenge saved last,
    // and the same id later tells the list where to open.
    module->SaveSelectedChallengeInfo(seven);
    module->ChangeState("Game", 3, 0);
    auto* game = dynamic_cast<RozOdorGameState*>(module->GetChild());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetGrade(), 3);
    // The game state gets the very object that was saved.
    EXPECT_EQ(game->GetChallengeInfo(), seven);
    EXPECT_EQ(game->GetMyUserId(), "10001");
    EXPECT_EQ(game->GetMyUserName(), "小明");
    EXPECT_EQ(game->GetMyAvatarUrl(), "http://a/1.png");
    // The back goes through the module: it opens the list with the game's grade 3 and, as last
    // game, the saved challenge's id 7.
    game->OnClickBack();
    auto* back = dynamic_cast<SelectLeiZhu*>(module->GetChild());
    ASSERT_NE(back, nullptr) << "the game's back leads to the list";
    EXPECT_EQ(back->GetGrade(), 3);
    EXPECT_EQ(back->GetLastGameId(), 7);
    EXPECT_EQ(back->GetUserId(), "10001");
    module->ChangeState("SelectGrade", 3, 0);
    EXPECT_EQ(dynamic_cast<SelectGrade*>(module->GetChild())->GetGrade(), 3);
    // The three are those from the start of the test; the changes to "Game", to the list and to
    // "SelectGrade" added none.
    EXPECT_EQ(parent.calls.size(), 3u) << "its own names stay in the module";
}

TEST_F(ArithmeticTest, TheGameStateShowsThePlaySceneAndLetsGoOfItWhenItEnds) {
    Launch("RozOdor|10001|a|b|2");
    module->ChangeState("Game", 2, 0);
    engine::testing::runPasses(2);
    auto* play = dynamic_cast<RozOdorGameScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(play, nullptr);
    // The change of state lets go of the scene, and the test calls into it afterwards, so it needs
    // a reference of its own.
    play->retain();
    module->ChangeState("SelectGrade", 2, 0);
    // The old scene's back, had it still a way out, must reach no state that is gone.
    play->onButtonClick(0);
    // A back that still got through would have replaced the grade choice with the list.
    EXPECT_NE(dynamic_cast<SelectGrade*>(module->GetChild()), nullptr);
    play->release();
}

// ---- grade choice

TEST_F(ArithmeticTest, AGradeIsStoredAndOpensItsListAndTheBackButtonKeepsTheCurrentOne) {
    struct Case {
        int current;
        const char* button;
        int opened;  // 0: nothing
    };
    // Buttons 1 to 6 give their own number as the grade, whatever the current one is. Button_7
    // gives the current grade back, 4 in the fourth case; without a current grade it is hidden and
    // the tap does nothing.
    const Case cases[] = {{0, "Button_1", 1}, {0, "Button_6", 6}, {4, "Button_2", 2},
                          {4, "Button_7", 4}, {0, "Button_7", 0}};
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " " + c.button);
        store->deleteValueForKey(rozodor::kGradeKey);
        parent.calls.clear();
        NiPointer<SelectGrade> choice = new SelectGrade(&parent, c.current);
        choice->OnInit();
        engine::testing::runPasses(2);
        EXPECT_EQ(Shown("Button_7"), c.current != 0);
        // The result is not checked, since in the last case the button is hidden.
        engine::testing::tap(c.button);
        if (c.opened) {
            // The default of -1 tells a key that was never written from a stored grade.
            EXPECT_EQ(store->getIntegerForKey(rozodor::kGradeKey, -1), c.opened);
            EXPECT_EQ(parent.calls, Strings{"ChangeState SelectLeiZhu " + std::to_string(c.opened) + " 0"});
        } else {
            EXPECT_EQ(store->getIntegerForKey(rozodor::kGradeKey, -1), -1);
            EXPECT_TRUE(parent.calls.empty());
        }
        choice->OnShutdown();
        // Emptied after the shutdown, so whatever is recorded from here on comes from the ended
        // choice, whose screen can still be tapped.
        parent.calls.clear();
        engine::testing::tap("Button_1");
        EXPECT_TRUE(parent.calls.empty()) << "the ended choice's buttons do nothing";
    }
    // Tag 39 given directly, with current grade 4.
    NiPointer<SelectGrade> choice = new SelectGrade(&parent, 4);
    choice->OnGradeSelected(SelectGrade::kBackTag);
    EXPECT_EQ(parent.calls, Strings{"ChangeState SelectLeiZhu 4 0"});
    // The loop's last case left the key deleted, so the 4 was written by this call: going back
    // stores the current grade too.
    EXPECT_EQ(store->getIntegerForKey(rozodor::kGradeKey, -1), 4);
}

// ---- challenge list

TEST_F(ArithmeticTest, TheListRequestAndItsPagesOfThree) {
    // Must exist before the list opens, because the music starts with it.
    engine::testing::SoundRecorder sounds;
    SelectLeiZhu::UI* ui = OpenList(2);
    ASSERT_NE(ui, nullptr);
    const auto asked = Asked(kListCmd);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type, 0);
    EXPECT_EQ(PartNames(asked[0]), Strings{"Class"});
    EXPECT_EQ(Part(asked[0], "Class"), "2");
    EXPECT_EQ(TextOf(ui->GetRoot()->getChildByName("Button_4"), "Text_25"), "二年级");
    // The 12 is the "Other" that ListReply gives by default, not a count of the challenges.
    EXPECT_EQ(TextOf(ui->GetRoot(), "Text_2"), "12");
    // Seven challenges at three a page need three pages, and the first is shown.
    EXPECT_EQ(TextOf(ui->GetRoot(), "Text_9"), "1/3");
    bool music = false;
    for (const std::string& s : sounds.records()) music |= s.find("sound/rozodor.mp3") != std::string::npos;
    EXPECT_TRUE(music);
    ASSERT_EQ(Pages()->getPages().size(), 3u);
    const size_t counts[] = {3, 3, 1};
    for (size_t p = 0; p < 3; ++p) {
        const auto& nodes = Pages()->getPages()[p]->getChildren();
        ASSERT_EQ(nodes.size(), counts[p]) << p;
        const float xs[] = {217, 567, 917};
        // The places start again at 217 on each page, so the single challenge of the last page
        // stands at the left.
        for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->getPosition(), engine::Vec2(xs[i], 0));
    }
    engine::Node* first = Pages()->getPages()[0]->getChildren()[0];
    EXPECT_EQ(TextOf(first, "Text_1"), "挑战1");
    // Holder "0" means that nobody holds the challenge, and the screen shows this text in place of
    // a name. The score is shown all the same, 100 for the first.
    EXPECT_EQ(TextOf(first, "Text_2"), "虚位以待");
    EXPECT_EQ(TextOf(first, "Text_2_0"), "100");
    engine::Node* second = Pages()->getPages()[0]->getChildren()[1];
    EXPECT_EQ(TextOf(second, "Text_2"), "同学10002");
    // Exactly one icon node for a challenge with a holder.
    ASSERT_EQ(second->getChildByName("Node_1")->getChildren().size(), 1u);
    EXPECT_EQ(second->getChildByName("Node_1")->getChildren()[0]->getDescription(), "IconNode");

    struct Width {
        float width;
        float xs[3];
    };
    // Neighbours are 350, 306 and 266 apart for the three widths. The values are compared exactly,
    // so a change in rounding shows here.
    for (const Width& w : {Width{1136, {217, 567, 917}}, Width{960, {173, 479, 785}}, Width{798, {133, 399, 665}}}) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(SelectLeiZhu::UI::ChallengeX(w.width, i), w.xs[i]) << w.width << " " << i;
    }
}

TEST_F(ArithmeticTest, TheListOpensOnThePageOfTheLastGame) {
    struct Case {
        int lastGameId;
        long page;
        const char* indicator;
    };
    // The page comes from the challenge's place in the list: id 4 stands at index 3, 3 / 3 = page
    // 1, shown as "2/3" because the indicator counts from 1. An id that is not in the list, 0 or
    // 99, opens the first page.
    for (const Case& c : {Case{0, 0, "1/3"}, Case{3, 0, "1/3"}, Case{4, 1, "2/3"}, Case{7, 2, "3/3"}, Case{99, 0, "1/3"}}) {
        SelectLeiZhu::UI* ui = OpenList(2, c.lastGameId);
        EXPECT_EQ(static_cast<long>(Pages()->getCurrentPageIndex()), c.page) << c.lastGameId;
        EXPECT_EQ(TextOf(ui->GetRoot(), "Text_9"), c.indicator) << c.lastGameId;
        // Each round shuts its list down, so the next one opens on a new screen.
        list->OnShutdown();
        list = nullptr;
    }
}

TEST_F(ArithmeticTest, ListRepliesOfEveryShape) {
    const std::string full = ListReply(2, 5);
    struct Case {
        const char* name;
        std::string reply;
        size_t challenges;
        const char* other;  // Text_2 afterwards
        int warnings;       // of the reading
    };
    // A challenge with members missing is kept with defaults and costs one warning, and its
    // neighbour is still read. A reply that fails as a whole gives no challenges, and "Other"
    // stays 0 even where the reply carried 3.
    const Case cases[] = {
        {"two", full, 2, "5", 0},
        {"no Other", R"({"ResultCode":1,"ResultMessage":"","Value":[)" + Challenge(3, "连加", "10003", 90) + "]}", 1, "0", 0},
        {"a member missing",
         R"({"ResultCode":1,"Other":2,"Value":[{"GameId":4,"GameName":"连减","UserId":"0"},)" + Challenge(5, "x", "10002", 1) + "]}",
         2, "2", 1},
        {"Other inside Value is not read", R"({"ResultCode":1,"Value":{"Other":9}})", 0, "0", 0},
        {"code 0", R"({"ResultCode":0,"Other":3,"Value":[]})", 0, "0", 1},
        {"not JSON", "<html>", 0, "0", 1},
        {"empty", "", 0, "0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the answer set in SetUp and must come before the list opens, which asks at
        // once.
        service->AlwaysAnswer(kListCmd, c.reply);
        testsupport::SpewCapture spew;
        SelectLeiZhu::UI* ui = OpenList(2);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->GetChallenges().size(), c.challenges);
        EXPECT_EQ(TextOf(ui->GetRoot(), "Text_2"), c.other);
        int warnings = 0;
        // Only the warnings of the arithmetic reading count; the comparison adds 1 for each text
        // that contains the mark.
        for (const std::string& w : spew.Texts(SPEW_WARNING)) warnings += w.find("arithmetic:") != std::string::npos;
        EXPECT_EQ(warnings, c.warnings);
        // "GameName" appears in the first three replies and would show up in the log if a reply
        // were written out there.
        for (const auto& e : spew.Entries()) EXPECT_EQ(e.text.find("GameName"), std::string::npos) << "logged by size";
        if (std::string(c.name) == "a member missing") {
            const ChallengeInfo& four = *ui->GetChallenges()[0];
            // The first challenge came without UserName, Score and IcoUrl. Its holder object
            // exists nevertheless, so the screen can read it without a check for null.
            EXPECT_EQ(four.m_gameId, 4);
            EXPECT_EQ(four.m_leiZhu->m_userName, "虚位以待");
            EXPECT_EQ(four.m_leiZhu->m_score, 0);
            EXPECT_EQ(four.m_leiZhu->m_icoUrl, "");
        }
        // The screen stays, and its back button leaves the module.
        parent.calls.clear();
        ASSERT_TRUE(engine::testing::tap("Button_3"));
        EXPECT_EQ(parent.calls, Strings{"ChangeState Exit 0 0"});
        // The first tap already left; a second one before the parent shuts the list down must not
        // report again.
        engine::testing::tap("Button_3");
        EXPECT_EQ(parent.calls.size(), 1u) << "once";
        list->OnShutdown();
        list = nullptr;
    }
}

TEST_F(ArithmeticTest, AListThatCannotBeLoadedLeavesTheModuleWithZero) {
    // A new service is needed because the one from SetUp always answers the list.
    service = std::make_shared<EventService>();  // answers nothing: 404
    engine::network::HttpClient::getInstance()->setTransport(service);
    list = new SelectLeiZhu(&parent, &saver, 2, 0, "10001");
    list->OnInit();
    Settle();
    EXPECT_TRUE(parent.calls.empty()) << "the overlay asks first";
    // One round of click and settle is not taken as the end; the parent's record is read after the
    // second.
    Click();
    Settle();
    Click();
    Settle();
    // Second argument 0: the list was left without a result. The play-count test sees 1 there when
    // no plays are left.
    EXPECT_EQ(parent.calls, Strings{"ChangeState Exit 0 0"});
    EXPECT_FALSE(Asked(kListCmd).empty());
}

TEST_F(ArithmeticTest, TheGradeButtonOpensTheGradeChoice) {
    OpenList(5);
    ASSERT_TRUE(engine::testing::tap("Button_4"));
    // The grade goes along, so that the choice knows a current grade and can offer its way back.
    EXPECT_EQ(parent.calls, Strings{"ChangeState SelectGrade 5 0"});
}

// ---- play count

TEST_F(ArithmeticTest, ThePlayCountDecidesBetweenTheGameTheEndAndAnotherTap) {
    struct Case {
        const char* name;
        std::string reply;  // "" for no answer (the request fails)
        const char* call;   // the parent's, or ""
        bool saved;
    };
    // Only a count that was read decides anything: 0 ends the module, 1 starts the game. A
    // refused, unreadable or failed answer is not taken as 0; the list stays and lets the user tap
    // again.
    const Case cases[] = {
        {"none left", PlayCount(0), "ChangeState Exit 1 0", false},
        {"one left", PlayCount(1), "ChangeState Game 2 0", true},
        {"code 0", EventService::Envelope(0, "x"), "", false},
        {"no count", EventService::Envelope(1, "", "{}"), "", false},
        {"not JSON", "<html>", "", false},
        {"failure", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so that Asked counts this case's requests alone.
        service = std::make_shared<EventService>();
        service->AlwaysAnswer(kListCmd, ListReply(7));
        if (!c.reply.empty()) service->AlwaysAnswer(kPlayCountCmd, c.reply);
        engine::network::HttpClient::getInstance()->setTransport(service);
        parent.calls.clear();
        saver.saved = nullptr;
        SelectLeiZhu::UI* ui = OpenList(2);
        // Index 1 is GameId 2 and the next call would be GameId 3, so the saved id further down
        // shows which of the two went through.
        Choose(1);
        Choose(2);  // while the first is pending: ignored
        // Input is off from the choice until the answer has been dealt with; this is what drops
        // the second choice.
        EXPECT_FALSE(ui->IsInputEnabled());
        Settle();
        const auto asked = Asked(kPlayCountCmd);
        const size_t attempts = c.reply.empty() ? 3 : 1;  // a failing request is tried three times
        ASSERT_EQ(asked.size(), attempts);
        EXPECT_EQ(asked[0].type, 2);
        EXPECT_EQ(PartNames(asked[0]), (Strings{"userId", "gameId", "category"}));
        EXPECT_EQ(Part(asked[0], "userId"), "10001");
        // The request carries 0 although GameId 2 was chosen; the chosen challenge reaches the
        // game through the delegate instead.
        EXPECT_EQ(Part(asked[0], "gameId"), "0");
        EXPECT_EQ(Part(asked[0], "category"), "2");
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix of the last address asked.
        EXPECT_EQ(service->Urls().back().rfind("http://api.test/base?json=", 0), 0u);
        // An empty string in the table stands for no call at all. In "ChangeState Game 2 0" the 2
        // is the grade, not the chosen id.
        EXPECT_EQ(parent.calls, c.call[0] ? Strings{c.call} : Strings{});
        if (c.saved) {
            ASSERT_NE(saver.saved, nullptr);
            EXPECT_EQ(saver.saved->m_gameId, 2);
        } else {
            // The challenge is handed over only when the game really starts, so a refused choice
            // leaves nothing behind.
            EXPECT_EQ(saver.saved, nullptr);
        }
        if (!c.call[0]) {
            EXPECT_TRUE(ui->IsInputEnabled()) << "the list can be tapped again";
            Choose(2);
            Settle();
            // The second choice asks anew: 2 requests in all for an answered case, 6 for the
            // failing one with its three tries each.
            EXPECT_EQ(Asked(kPlayCountCmd).size(), 2 * attempts);
        }
        list->OnShutdown();
        list = nullptr;
    }
}

TEST_F(ArithmeticTest, WithoutTheBaseRootTheListCanBeTappedAgain) {
    // The list still loads without this root, as Choose(0) needs a challenge to be there; the play
    // count is what depends on it.
    g_BaseAPIUrl.clear();
    SelectLeiZhu::UI* ui = OpenList(2);
    Choose(0);
    // Checked without settling first: no request goes out, so input must be free again as soon as
    // the choice returns.
    EXPECT_TRUE(ui->IsInputEnabled());
    EXPECT_TRUE(Asked(kPlayCountCmd).empty());
    EXPECT_TRUE(parent.calls.empty()) << "never the used-up code";
}

TEST_F(ArithmeticTest, ATapWhileThePageIsDraggedAndTheOldListAfterTheGame) {
    service->AlwaysAnswer(kPlayCountCmd, PlayCount(2));
    OpenList(2);
    // Taken while the list is alive, since the button is reached through it; the same point is
    // tapped again after the shutdown.
    const engine::Vec2 at = engine::testing::worldCenter(ChooseButton(0));
    engine::testing::touch(engine::EventTouch::Phase::Began, at);
    // The touch begins and ends near the button, so without the drag check it would count as a
    // tap.
    engine::testing::touch(engine::EventTouch::Phase::Moved, at + engine::Vec2(11, 0));
    engine::testing::touch(engine::EventTouch::Phase::Ended, at + engine::Vec2(11, 0));
    Settle();
    EXPECT_TRUE(Asked(kPlayCountCmd).empty()) << "a drag of 11 points";
    // The same point without movement does start the game, so the drag alone stopped the first
    // touch.
    engine::testing::tapAt(at);
    Settle();
    EXPECT_EQ(parent.calls, Strings{"ChangeState Game 2 0"});

    // The parent would now shut the list down; its screen is still shown until the game's scene comes.
    list->OnShutdown();
    list = nullptr;
    // The start of the game was recorded above; from here on any entry would come from the list
    // that has ended.
    parent.calls.clear();
    engine::testing::tapAt(at);
    engine::testing::tap("Button_3");
    engine::testing::tap("Button_4");
    // Gives a request or a late callback the time to arrive, so the empty record means more than
    // not yet.
    Settle();
    EXPECT_TRUE(parent.calls.empty());
    // Still the one request of the accepted tap: the ended list asks for no count either.
    EXPECT_EQ(Asked(kPlayCountCmd).size(), 1u);
}

}  // namespace
