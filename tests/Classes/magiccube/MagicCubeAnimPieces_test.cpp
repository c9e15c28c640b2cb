#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MagicCubeAnimKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "magiccube/MagicCubeAccountUI.h"
#include "magiccube/MagicCubeBackUI.h"
#include "magiccube/MagicCubeBoard.h"
#include "magiccube/MagicCubeGoldAnim.h"
#include "magiccube/MagicCubeStartAnim.h"

namespace {

using engine::testing::advance;
using engine::testing::runPasses;
using engine::testing::tap;
using magiccubetest::Line;
using magiccubetest::Results;
using magiccubetest::Strings;
using magiccubetest::Texts;
using namespace magiccube;

using Calls = std::vector<std::string>;

struct Recorder : MagicCubeStartAnim::IDelegate,
                  MagicCubeBackUI::IDelegate,
                  MagicCubeAccountUI::IDelegate {
    void OnStartAnimPlayDone() override { calls.push_back("start done"); }
    void OnCountdownAnimPlayDone() override { calls.push_back("countdown done"); }
    void OnConfirmBack() override { calls.push_back("confirm"); }
    void OnCancelBack() override { calls.push_back("cancel"); }
    void OnAccountEnd() override {
        calls.push_back("account end");
        if (removeOnEnd && account) account->removeFromParent();
    }
    void OnAccountBack() override { calls.push_back("account back"); }

    Calls calls;
    MagicCubeAccountUI* account = nullptr;
    bool removeOnEnd = false;
};

class PiecesTest : public magiccubetest::AnimTest {
protected:
    // A window-sized button under the pieces, counting the touches that reach it.
    void AddGround(int* reached) {
        engine::ui::Button* ground = engine::ui::Button::create();
        ground->ignoreContentAdaptWithSize(false);
        ground->setContentSize(engine::Size(1136, 640));
        ground->setPosition(engine::Vec2(568, 320));
        ground->addClickEventListener([reached](engine::Ref*) { ++*reached; });
        scene_->addChild(ground);
    }

    Recorder recorder_;
};

// --- the board -------------------------------------------------------------------------------------------

TEST_F(PiecesTest, TheBoardShowsTheQuestionAndOnlyTheAnswersThereAre) {
    const struct {
        const char* name;
        Strings texts;
        const char* question;
        int shown;  // answers shown; -1: the layout as it is
    } cases[] = {
        {"four answers", {"", "", "3 + 4 = ?", "6", "7", "8", "9"}, "3 + 4 = ?", 4},
        {"three answers", {"", "", "哪个是水果？", "苹果", "白菜", "土豆"}, "哪个是水果？", 3},
        {"two answers", {"", "", "对吗？", "对", "错"}, "对吗？", 2},
        {"four texts", {"", "", "只有一个答案", "1"}, "", -1},
        {"nothing", {}, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MagicCubeBoard* board = MagicCubeBoard::CreateBoard(2, 3, Texts(c.texts));
        ASSERT_NE(board, nullptr);
        engine::Node* tiban = board->GetNode()->findChildByName("tiban");
        ASSERT_NE(tiban, nullptr);
        EXPECT_EQ(Text(tiban, "Text_q"), c.question);
        EXPECT_EQ(Shows(tiban, "AtlasLabel_0"), c.shown < 0 ? "1" : "2");
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const std::string n = std::to_string(i);
            const bool shown = c.shown < 0 || i < c.shown;
            EXPECT_EQ(Shown(tiban, "Text_" + n), shown);
            EXPECT_EQ(Shown(tiban, "Image_" + n), shown);
            EXPECT_EQ(Text(tiban, "Text_" + n), c.shown < 0 || i >= c.shown ? "" : c.texts[3 + i]);
        }
    }
}

TEST_F(PiecesTest, TheBoardSlidesInFromTheRightAndOutToTheLeftThenGoes) {
    MagicCubeBoard* board = MagicCubeBoard::CreateBoard(1, 3, Texts({"", "", "q", "a", "b", "c", "d"}));
    scene_->addChild(board);
    engine::Node* node = board->GetNode();
    const float width = engine::Director::getInstance()->getWinSize().width;
    board->PlayEnterAnim();
    EXPECT_FLOAT_EQ(node->getPositionX(), width + 100);
    advance(0.15);
    EXPECT_GT(node->getPositionX(), 0);
    EXPECT_LT(node->getPositionX(), width + 100);
    advance(0.2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);

    board->PlayExitAnim();
    advance(0.15);
    EXPECT_LT(node->getPositionX(), 0);
    EXPECT_EQ(board->getParent(), scene_);
    advance(0.2);
    EXPECT_EQ(Pieces<MagicCubeBoard>(scene_).size(), 0u);
}

// --- the back confirmation --------------------------------------------------------------------------------

TEST_F(PiecesTest, TheConfirmationsButtonsAnswerItsDelegate) {
    const struct {
        const char* button;
        const char* call;
    } cases[] = {{"Button_2", "confirm"}, {"Button_1", "cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        recorder_.calls.clear();
        MagicCubeBackUI* ui = MagicCubeBackUI::CreateUI(&recorder_);
        scene_->addChild(ui);
        runPasses(1);
        ASSERT_TRUE(tap(c.button));
        EXPECT_EQ(recorder_.calls, Calls{c.call});
        ui->removeFromParent();
    }
}

// --- the gold pop-up --------------------------------------------------------------------------------------

TEST_F(PiecesTest, TheGoldShowsTheAmountOrTheDailyWordsAndGoesAfterTwoSeconds) {
    const struct {
        int amount;
        bool digits;
        const char* text;
    } cases[] = {{30, true, "30"}, {0, false, "0"}, {5, true, "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        MagicCubeGoldAnim* gold = MagicCubeGoldAnim::CreateAnim(c.amount);
        scene_->addChild(gold);
        engine::Node* number = gold->GetNumberNode();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(Shown(number, "gx_1"), c.digits);
        EXPECT_EQ(Shown(number, "AtlasLabel_1"), c.digits);
        EXPECT_EQ(Shown(number, "jinr_2"), !c.digits);
        EXPECT_EQ(Shows(number, "AtlasLabel_1"), c.text);
        advance(1.9);
        EXPECT_EQ(Pieces<MagicCubeGoldAnim>(scene_).size(), 1u);
        advance(0.2);
        EXPECT_EQ(Pieces<MagicCubeGoldAnim>(scene_).size(), 0u);
    }
}

TEST_F(PiecesTest, ATouchTakesTheGoldAwayAtOnceAndGoesNoFurther) {
    int reached = 0;
    AddGround(&reached);
    scene_->addChild(MagicCubeGoldAnim::CreateAnim(30));
    runPasses(1);
    engine::testing::tapAt(engine::Vec2(568, 320));
    runPasses(1);
    EXPECT_EQ(Pieces<MagicCubeGoldAnim>(scene_).size(), 0u);
    EXPECT_EQ(reached, 0);
    advance(2.5);  // its timer went with it
}

// --- the start animation ----------------------------------------------------------------------------------

TEST_F(PiecesTest, TheStartAnimationShowsHoursMinutesAndSecondsOfTwoDigits) {
    MagicCubeStartAnim* anim = MagicCubeStartAnim::CreateAnim(&recorder_);
    scene_->addChild(anim);
    engine::Node* image = anim->GetWordNode()->findChildByName("Image_1");
    const struct {
        long seconds;
        const char* h;
        const char* m;
        const char* s;
    } cases[] = {{3725, "01", "02", "05"}, {0, "00", "00", "00"}, {59, "00", "00", "59"},
                 {86399, "23", "59", "59"}, {360000, "100", "00", "00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        anim->UpdateTiem(c.seconds);
        EXPECT_EQ(Text(image, "Text_2"), c.h);
        EXPECT_EQ(Text(image, "Text_2_0"), c.m);
        EXPECT_EQ(Text(image, "Text_2_0_0"), c.s);
    }
    anim->UpdateTiem(-1);
    EXPECT_EQ(Text(image, "Text_2_0_0"), "00");
}

TEST_F(PiecesTest, TheCountdownAnimationEndsTheWordsAndTellsBothEnds) {
    MagicCubeStartAnim* anim = MagicCubeStartAnim::CreateAnim(&recorder_);
    scene_->addChild(anim);
    runPasses(1);
    engine::ui::Timeline* words = anim->GetWordTimeline();
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->isPlaying());
    EXPECT_EQ(words->getEndFrame(), words->getAnimationInfo("enter").endIndex);
    EXPECT_FALSE(anim->GetCountdownNode()->isVisible());
    advance(1.0);

    anim->PlayCountdownAnim();
    EXPECT_TRUE(anim->GetCountdownNode()->isVisible());
    EXPECT_EQ(Played(), Strings{"cube2/countdown_anim/countdown.mp3"});
    const int frames = anim->GetCountdownTimeline()->getDuration();
    advance((frames - 5) / 60.0);
    EXPECT_TRUE(recorder_.calls.empty());
    advance(0.2);
    EXPECT_EQ(recorder_.calls, Calls{"countdown done"});
    EXPECT_FALSE(anim->GetCountdownNode()->isVisible());
    EXPECT_EQ(words->getEndFrame(), words->getAnimationInfo("exit").endIndex);
    advance(1.0);
    EXPECT_EQ(recorder_.calls, (Calls{"countdown done", "start done"}));
    advance(2.0);
    EXPECT_EQ(recorder_.calls.size(), 2u);
}

TEST_F(PiecesTest, TheStartAnimationLetsTouchesThrough) {
    int reached = 0;
    AddGround(&reached);
    scene_->addChild(MagicCubeStartAnim::CreateAnim(&recorder_));
    runPasses(1);
    engine::testing::tapAt(engine::Vec2(568, 320));
    runPasses(1);
    EXPECT_EQ(reached, 1);
}

// --- the account screen -----------------------------------------------------------------------------------

class AccountTest : public PiecesTest {
protected:
    MagicCubeAccountUI* Show(const std::vector<magiccubetest::Result>& lines) {
        MagicCubeAccountUI* ui = MagicCubeAccountUI::CreateUI(&recorder_, Results(lines));
        recorder_.account = ui;
        scene_->addChild(ui);
        runPasses(1);
        return ui;
    }
    static engine::Node* Panel(MagicCubeAccountUI* ui) { return ui->GetRoot()->findChildByName("Panel_1"); }
    static std::vector<std::string> Names(MagicCubeAccountUI* ui) {
        std::vector<std::string> names;
        for (int tag = 0;; ++tag) {
            engine::Node* item = Panel(ui)->getChildByTag(tag);
            if (item == nullptr) return names;
            names.push_back(Text(item, "Text_0") + " " + Text(item, "Text_2"));
        }
    }
    // Every item's y, by tag.
    static std::vector<float> Ys(MagicCubeAccountUI* ui) {
        std::vector<float> ys;
        for (int tag = 0; engine::Node* item = Panel(ui)->getChildByTag(tag); ++tag) ys.push_back(item->getPositionY());
        return ys;
    }
};

TEST_F(AccountTest, TheChildAloneAsksNoNamesAndShowsItsOwnTotal) {
    MagicCubeAccountUI* ui = Show({Line(magiccubetest::kMe, 30, 10)});
    EXPECT_TRUE(wire_.lookups.empty());
    EXPECT_EQ(Shows(ui->GetRoot(), "AtlasLabel_1"), "40");
    EXPECT_EQ(Panel(ui)->getChildrenCount(), 0u);
    EXPECT_FALSE(ui->IsScrolling());
    EXPECT_EQ(Text(ui->GetRoot()->findChildByName("Image_2"), "Text_1"), magiccubetest::kMyName);
    EXPECT_EQ(Played(), Strings{"cube2/account/account.mp3"});
}

TEST_F(AccountTest, OthersAreListedByTotalWithTheirNamesOnceTheyCome) {
    MagicCubeAccountUI* ui = Show({Line(31, 12), Line(magiccubetest::kMe, 20), Line(32, 10, 5), Line(33, 2)});
    EXPECT_EQ(Shows(ui->GetRoot(), "AtlasLabel_1"), "20");
    ASSERT_EQ(wire_.lookups.size(), 1u);
    EXPECT_EQ(wire_.lookups[0].kind, CommonCmdUtil::KIND_PLAYER_NAME);
    EXPECT_EQ(wire_.lookups[0].ids, (std::vector<int>{32, 31, 33}));
    EXPECT_EQ(Panel(ui)->getChildrenCount(), 0u);
    NamesReply(wire_.lookups[0].requestId, {{31, "王小明", 1}, {32, "李小红", 0}});
    EXPECT_EQ(Names(ui), (std::vector<std::string>{"李小红 15", "王小明 12", " 2"}));
    const float h = Panel(ui)->getContentSize().height;
    EXPECT_EQ(Ys(ui), (std::vector<float>{h - 40, h - 80, h - 120}));
    // One line: the name, the layout's words, a gap of 20, the total, the unit.
    engine::Node* item = Panel(ui)->getChildByTag(0);
    const float name = item->getChildByName("Text_0")->getContentSize().width;
    const float words = item->getChildByName("Text_1")->getContentSize().width;
    const float total = item->getChildByName("Text_2")->getContentSize().width;
    EXPECT_FLOAT_EQ(item->getChildByName("Text_1")->getPositionX(), name);
    EXPECT_FLOAT_EQ(item->getChildByName("Text_2")->getPositionX(), name + words + 20);
    EXPECT_FLOAT_EQ(item->getChildByName("Text_3")->getPositionX(), name + words + 20 + total);
}

TEST_F(AccountTest, AListTallerThanItsPanelScrollsRoundAndAShortOneStaysStill) {
    const float h = 200;  // the layout's panel
    const int fit = static_cast<int>(h / 40) - 1;
    for (int n : {fit, fit + 1}) {
        SCOPED_TRACE(n);
        std::vector<magiccubetest::Result> lines;
        for (int i = 0; i < n; ++i) lines.push_back(Line(40 + i, 100 - i));
        wire_.lookups.clear();
        MagicCubeAccountUI* ui = Show(lines);
        ASSERT_FLOAT_EQ(Panel(ui)->getContentSize().height, h);
        NamesReply(wire_.lookups[0].requestId, {});
        const bool scrolls = n > fit;
        EXPECT_EQ(ui->IsScrolling(), scrolls);
        const std::vector<float> before = Ys(ui);
        runPasses(10);
        const std::vector<float> after = Ys(ui);
        for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(after[i], before[i] + (scrolls ? 5.0f : 0.0f));
        if (scrolls) {
            // The top line goes round under the last one, then the next under it.
            runPasses(static_cast<int>((h - after[0]) / 0.5f));
            std::vector<float> ys = Ys(ui);
            EXPECT_FLOAT_EQ(ys[0], ys[n - 1] - 40);
            runPasses(80);
            ys = Ys(ui);
            EXPECT_FLOAT_EQ(ys[1], ys[0] - 40);
            for (float y : ys) EXPECT_LT(y, h);
        }
        ui->removeFromParent();
    }
}

TEST_F(AccountTest, LeftAloneTheScreenEndsItselfTwentySecondsAfterItWasShown) {
    recorder_.removeOnEnd = true;
    MagicCubeAccountUI* ui = MagicCubeAccountUI::CreateUI(&recorder_, Results({Line(magiccubetest::kMe, 10)}));
    recorder_.account = ui;
    ui->retain();
    advance(5.0);  // held unseen: the time counts from when it shows
    engine_.clock().setWallTime(magiccubetest::LocalHour(0, 10) + 5.5);
    scene_->addChild(ui);
    runPasses(1);
    EXPECT_EQ(Text(ui->GetRoot()->findChildByName("Button_1"), "Text_25"), "20");
    advance(10.0);
    EXPECT_EQ(Text(ui->GetRoot()->findChildByName("Button_1"), "Text_25"), "10");
    advance(9.3);
    EXPECT_EQ(Text(ui->GetRoot()->findChildByName("Button_1"), "Text_25"), "1");
    EXPECT_TRUE(recorder_.calls.empty());
    advance(0.3);
    EXPECT_EQ(recorder_.calls, Calls{"account end"});
    EXPECT_EQ(ui->getParent(), nullptr);
    advance(5.0);
    EXPECT_EQ(recorder_.calls.size(), 1u);
    ui->release();
}

TEST_F(AccountTest, TheButtonsEndTheScreenOrLeave) {
    const struct {
        const char* button;
        const char* call;
    } cases[] = {{"Button_1", "account end"}, {"Button_2", "account back"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        recorder_.calls.clear();
        MagicCubeAccountUI* ui = Show({Line(magiccubetest::kMe, 10)});
        ASSERT_TRUE(tap(c.button));
        EXPECT_EQ(recorder_.calls, Calls{c.call});
        ui->removeFromParent();
    }
}

TEST_F(AccountTest, TheHeadPlaysThenTheStarsShow) {
    MagicCubeAccountUI* ui = Show({Line(magiccubetest::kMe, 10)});
    engine::Node* head = ui->GetRoot()->findChildByName("mofanganim01");
    engine::ui::Timeline* timeline = TimelineOf(head);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FALSE(Shown(ui->GetRoot(), "mofangxingxingdh"));
    EXPECT_EQ(head->findChildByName("Node_1")->getChildrenCount(), 1u);
    advance(1.0);
    EXPECT_TRUE(Shown(ui->GetRoot(), "mofangxingxingdh"));
    EXPECT_TRUE(TimelineOf(ui->GetRoot()->findChildByName("mofangxingxingdh"))->isPlaying());
}

TEST_F(AccountTest, AScreenReleasedUnseenHearsNoNamesAndNoClock) {
    MagicCubeAccountUI* ui = MagicCubeAccountUI::CreateUI(&recorder_, Results({Line(31, 5), Line(32, 6)}));
    ui->retain();
    ASSERT_EQ(wire_.lookups.size(), 1u);
    ui->release();
    runPasses(1);  // the pool lets go of it
    NamesReply(wire_.lookups[0].requestId, {{31, "王小明", 1}, {32, "李小红", 0}});
    advance(25.0);
    EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(AccountTest, AScreenThatLeavesWithdrawsItsNames) {
    MagicCubeAccountUI* ui = Show({Line(31, 5)});
    ui->retain();
    ui->removeFromParent();
    NamesReply(wire_.lookups[0].requestId, {{31, "王小明", 1}});
    EXPECT_EQ(Panel(ui)->getChildrenCount(), 0u);
    advance(25.0);
    EXPECT_TRUE(recorder_.calls.empty());
    ui->release();
}

}  // namespace
