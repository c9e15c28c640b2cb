#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlaysTestKit.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "vesk/id_LessFunc.h"

using engine::testing::advance;
using engine::testing::findNode;
using engine::testing::runPasses;
using engine::testing::tap;

namespace {

// Has to equal the view width that the shared fixture installs. The horizontal panel rests at 1136
// - 85 = 1051 when it is in, and 500 further right, at 1551, when it is out.
constexpr float kWinWidth = 1136.0f;

// Counts the clicks that reach the base's table and also records every number, as a stage's HUD would.
class RecordingHud : public MainUI {
public:
    RecordingHud() : MainUI(nullptr) {}
    void onClickButton(int number) override {
        // Noted before the base acts, so numbers that open nothing are recorded as well.
        numbers.push_back(number);
        MainUI::onClickButton(number);
    }
    std::vector<int> numbers;
};

class MainUITest : public overlaystest::OverlayTest {
protected:
    void SetUp() override {
        // The base goes first, since it makes the scene and resets the overlay state; TearDown
        // runs the other way round and leaves the base to the end.
        OverlayTest::SetUp();
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
    }
    void TearDown() override {
        // Withdraws whichever delegate is current, for a test may end with its question still
        // unanswered.
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        OverlayTest::TearDown();
    }

    // Returns null and adds nothing when the HUD could not be made. The scene holds the HUD
    // afterwards, so the pointer must not be used once the HUD has been removed and the pool has
    // run.
    MainUI* AddHud() {
        MainUI* hud = MainUI::createUI(nullptr);
        if (hud) {
            scene_->addChild(hud);
        }
        return hud;
    }
    template <typename T = engine::Node>
    static T* Named(MainUI* hud, const std::string& name) {
        // Gives null both for a missing name and for a node of another type.
        return dynamic_cast<T*>(hud->findChildByName(name));
    }
    // Every opener counts its calls in opened[window].
    void InstallOpeners() {
        for (int w = 0; w < MainUI::WINDOW_COUNT; ++w) {
            // The lambda keeps a pointer to the fixture, so it must not outlive it; the base
            // TearDown puts null openers back in time.
            MainUI::SetWindowOpener(static_cast<MainUI::Window>(w), [this, w] { ++opened[w]; });
        }
    }
    // Unfolds the panels and lets the moves end.
    static void Unfold() {
        // The corner is a toggle, so calling this on a HUD that is already unfolded would fold it.
        // A failed assertion here leaves the helper but not the calling test.
        ASSERT_TRUE(tap("btnTotal"));
        // 0.3 s outlasts the corner's 0.2 s turn, during which a further tap would be ignored.
        advance(0.3);
    }
    int Sounds(const engine::testing::SoundRecorder& sounds) const {
        int n = 0;
        for (const std::string& name : sounds.records()) {
            // Compares the end of the path, as the folder in front varies. The name is 22
            // characters long, and the size test has to come first because a shorter string would
            // make the unsigned subtraction wrap.
            n += name.size() >= 22 && name.compare(name.size() - 22, 22, "sound/button_click.mp3") == 0;
        }
        return n;
    }

    // Starts at zero in each test, since gtest builds a new fixture object for every one.
    int opened[MainUI::WINDOW_COUNT] = {};
};

TEST_F(MainUITest, TheCornerSlidesThePanelsAndIgnoresATapWhileItTurns) {
    MainUI* hud = AddHud();
    ASSERT_NE(hud, nullptr);
    auto* panelH = Named(hud, "panelH");
    auto* panelV = Named(hud, "panelV");
    auto* corner = Named(hud, "btnTotal");
    // A new process starts folded: the panels out of sight, the corner upright.
    EXPECT_EQ(hud->IsShown(), 0);
    EXPECT_FLOAT_EQ(panelH->getPositionX(), kWinWidth - 85 + 500);
    EXPECT_FLOAT_EQ(panelV->getPositionY(), -300);
    EXPECT_FALSE(panelV->isVisible());
    EXPECT_FLOAT_EQ(corner->getRotation(), 0);

    ASSERT_TRUE(tap("btnTotal"));
    // Half way through the turn. If the next tap counted, the panels would fold again and the HUD
    // would end up at 0 instead of 1.
    advance(0.1);
    ASSERT_TRUE(tap("btnTotal"));  // inside the 0.2 s turn: ignored
    advance(0.2);
    EXPECT_EQ(hud->IsShown(), 1);
    EXPECT_EQ(MainUI::GetRememberedShown(), 1);
    EXPECT_FLOAT_EQ(panelH->getPositionX(), kWinWidth - 85);
    EXPECT_FLOAT_EQ(panelV->getPositionY(), 80);
    EXPECT_FLOAT_EQ(corner->getRotation(), -45);
    EXPECT_TRUE(Logged("SHOW\n"));
    // The absence of this line shows that the second tap did not start a fold that was merely
    // overtaken.
    EXPECT_FALSE(Logged("HIDE\n"));

    ASSERT_TRUE(tap("btnTotal"));
    advance(0.3);
    EXPECT_EQ(hud->IsShown(), 0);
    EXPECT_EQ(MainUI::GetRememberedShown(), 0);
    EXPECT_FLOAT_EQ(panelH->getPositionX(), kWinWidth - 85 + 500);
    EXPECT_FLOAT_EQ(panelV->getPositionY(), -300);
    EXPECT_FLOAT_EQ(corner->getRotation(), 0);
    EXPECT_TRUE(Logged("HIDE\n"));
}

TEST_F(MainUITest, FunctionButtonsActOnlyWhileThePanelsAreIn) {
    InstallOpeners();
    engine::testing::SoundRecorder sounds;
    MainUI* hud = AddHud();
    ASSERT_NE(hud, nullptr);
    Unfold();
    ASSERT_TRUE(tap("btn1"));
    EXPECT_EQ(opened[MainUI::SCENE_PLAYERS_WINDOW], 1);
    EXPECT_EQ(Sounds(sounds), 1);

    // Folding: the buttons still show while they slide out, but a tap on one does nothing and plays nothing.
    ASSERT_TRUE(tap("btnTotal"));
    // A quarter of the turn: far enough for the HUD to be folding, early enough for btn1 to be
    // still on view.
    advance(0.05);
    ASSERT_TRUE(findNode("btn1")->isVisible());
    ASSERT_TRUE(tap("btn1"));
    runPasses(1);
    EXPECT_EQ(opened[MainUI::SCENE_PLAYERS_WINDOW], 1);
    EXPECT_EQ(Sounds(sounds), 1);
    EXPECT_TRUE(Logged("onClickButton\n"));
}

TEST_F(MainUITest, EachButtonNumberOpensItsWindow) {
    const struct {
        const char* button;
        int window;          // -1: no window
        bool rankQuestion;
    } cases[] = {
        {"btn0", -1, false},
        {"btn1", MainUI::SCENE_PLAYERS_WINDOW, false},
        {"btn2", MainUI::SETTINGS_WINDOW, false},
        {"btn3", MainUI::PLAYER_INFO_WINDOW, false},
        {"btn4", -1, true},
    };
    InstallOpeners();
    RecordingHud* hud = new RecordingHud();
    // createUI is bypassed to get the recording subclass, so the test has to run init itself. The
    // reference from new goes to the pool, and the scene's own reference keeps the HUD alive.
    ASSERT_TRUE(hud->init());
    hud->autorelease();
    scene_->addChild(hud);
    Unfold();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A snapshot for each row, because the counters run on from one row to the next; the tap
        // may raise the expected window by 1 and must leave the rest as they were.
        const std::vector<int> before(opened, opened + MainUI::WINDOW_COUNT);
        const std::size_t dialogs = host::EngineJavaHelper::Shown().size();
        ASSERT_TRUE(tap(c.button));
        for (int w = 0; w < MainUI::WINDOW_COUNT; ++w) {
            EXPECT_EQ(opened[w], before[w] + (w == c.window ? 1 : 0)) << "window " << w;
        }
        EXPECT_EQ(host::EngineJavaHelper::Shown().size(), dialogs + (c.rankQuestion ? 1 : 0));
        // The fourth character of the name is the digit, so "btn4" gives '4' - '0' = 4.
        EXPECT_EQ(hud->numbers.back(), c.button[3] - '0');
    }
    EXPECT_EQ(host::EngineJavaHelper::Shown().back().title, "是否参与排行榜？");
    // The buttons of the vertical panel reach the numbers too; the base does nothing with 5 to 7.
    for (int n : {5, 6, 7}) {
        hud->onClickButton(n);
    }
    // The three windows opened once each in the rows above. The rank board stays at 0 because its
    // question was put but not answered.
    EXPECT_EQ(std::vector<int>(opened, opened + MainUI::WINDOW_COUNT), (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(MainUITest, WithoutAnOpenerAClickSaysTheWindowIsNotInThisBuild) {
    MainUI* hud = AddHud();
    ASSERT_NE(hud, nullptr);
    // The shared SetUp has set every opener to null, so these clicks find nothing to call.
    for (int n : {1, 2, 3}) {
        hud->onClickButton(n);
    }
    // Called directly, without the dialog, to reach the fourth window as if the player had agreed.
    hud->onRankAskAgree(true);
    for (const char* name : {"ScenePlayersUI", "SettingupUI", "PlayerInfoUI", "BlackBoardRank"}) {
        EXPECT_TRUE(Logged(std::string("window ") + name + " is not part of this build\n")) << name;
    }
}

TEST_F(MainUITest, TheRankQuestionOpensTheBoardOnlyWhenAgreed) {
    const struct {
        int index;
        int boards;
    } cases[] = {{0, 0}, {1, 1}};
    InstallOpeners();
    MainUI* hud = AddHud();
    ASSERT_NE(hud, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Cleared for each row, so that the expected number is that of a single answer.
        opened[MainUI::RANK_BOARD_WINDOW] = 0;
        hud->onClickButton(4);
        ASSERT_TRUE(host::EngineJavaHelper::IsShowing());
        // The index is the dialog button pressed: 1 agrees and opens the board, 0 declines and
        // opens nothing.
        ASSERT_TRUE(host::EngineJavaHelper::Click(c.index));
        runPasses(1);
        EXPECT_EQ(opened[MainUI::RANK_BOARD_WINDOW], c.boards);
    }
}

TEST_F(MainUITest, TheBadgeShowsTheUnreadCountUpTo99) {
    const struct {
        int count;
        bool visible;
        const char* text;
    } cases[] = {{0, false, nullptr}, {5, true, "5"}, {99, true, "99"}, {100, true, "99"}, {150, true, "99"},
                 {-1, false, nullptr}};
    MainUI* hud = AddHud();
    ASSERT_NE(hud, nullptr);
    engine::Node* badge = Named(hud, "btnChat")->getChildByTag(MainUI::kBadgeTag);
    ASSERT_NE(badge, nullptr);
    auto* text = dynamic_cast<engine::ui::Text*>(badge->getChildByTag(MainUI::kBadgeTextTag));
    ASSERT_NE(text, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The rows run on one HUD, so the last one, -1 after 150, also shows that a visible badge
        // is hidden again. Counts above 99 stay at "99", and 0 and below hide it.
        hud->UpdateNewCount(c.count);
        EXPECT_EQ(badge->isVisible(), c.visible);
        // The text of a hidden badge is left unchecked.
        if (c.text) {
            EXPECT_EQ(text->getString(), c.text);
        }
    }
}

TEST_F(MainUITest, TheStoreReachesTheBadgeUntilTheHudIsGone) {
    ChatUIServiceUtil* store = ChatUIServiceUtil::Instance();
    CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short> speakers(0, 0, Vesk::id_LessFunc);
    CommonCmdUtil::PlayerInfo info;
    info.name = "小明";
    // The speaker's details are in the store before his first message arrives.
    speakers.Insert(7, info);
    store->OnPlayerInfoMap(speakers);
    store->OnVoiceWorld(7, "你好", nullptr, 0);

    MainUI* hud = AddHud();
    ASSERT_NE(hud, nullptr);
    // One message came in before this HUD existed, so the badge has to take its first state from
    // the store and not from a later notice.
    engine::Node* badge = Named(hud, "btnChat")->getChildByTag(MainUI::kBadgeTag);
    EXPECT_TRUE(badge->isVisible()) << "the count at the HUD's start";
    store->OnVoiceWorld(7, "再见", nullptr, 0);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(badge->getChildByTag(MainUI::kBadgeTextTag))->getString(), "2");

    hud->removeFromParent();
    runPasses(2);  // the pool lets it go
    store->OnVoiceWorld(7, "还在吗", nullptr, 0);  // reaches nothing (ASan: no use after free)
    advance(0.2);                                // nor does the updater
    // The store counts on without a HUD: one message before it, one while it was there and one
    // after.
    EXPECT_EQ(store->GetNewCount(), 3);
}

TEST_F(MainUITest, ANewHudOpensTheWayTheLastWasLeft) {
    MainUI* first = AddHud();
    ASSERT_NE(first, nullptr);
    Unfold();
    // The HUD is removed while unfolded; the state has to survive in the process-wide value, not
    // in the object.
    first->removeFromParent();
    runPasses(1);

    MainUI* second = AddHud();
    ASSERT_NE(second, nullptr);
    runPasses(1);
    EXPECT_EQ(second->IsShown(), 1);
    // Nobody tapped the second HUD, so the -45 degrees come from the remembered state alone.
    EXPECT_FLOAT_EQ(Named(second, "btnTotal")->getRotation(), -45);
    EXPECT_FLOAT_EQ(Named(second, "panelH")->getPositionX(), kWinWidth - 85);
    EXPECT_FLOAT_EQ(Named(second, "panelV")->getPositionY(), 80);
    EXPECT_TRUE(findNode("btn1")->isVisible());
}

TEST_F(MainUITest, PanelButtonsHideFromWorldX1026WhileTheCornerTurns) {
    // btn4 stands at x 450 of the 500-wide panel, whose right edge is its position.
    const struct {
        float buttonX;
        bool visible;
    } cases[] = {{0, true}, {1025, true}, {1025.9f, true}, {1026, false}, {1100, false}};
    MainUI* hud = AddHud();
    ASSERT_NE(hud, nullptr);
    engine::Node* panelH = Named(hud, "panelH");
    engine::Node* btn4 = Named(hud, "btn4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttonX);
        ASSERT_TRUE(tap("btnTotal"));  // the corner turns for 0.2 s
        // Stops the slide, which would otherwise carry the panel away from the position under
        // test.
        panelH->stopAllActions();
        // Turns the button's wanted world x into the panel's: for 1026 the panel goes to 1076,
        // since 1076 - 500 + 450 = 1026.
        panelH->setPositionX(c.buttonX - 450 + 500);
        // Starts from the opposite of the expected state, so the check can pass only if the
        // updater has acted.
        btn4->setVisible(!c.visible);
        advance(1.0 / 30, 1.0 / 30);
        EXPECT_EQ(btn4->isVisible(), c.visible);
        // Lets the turn end, because the next row's tap would be ignored during it.
        advance(0.3);
    }
    // Once the corner stands still the updater leaves the buttons alone.
    panelH->setPositionX(0);
    // The button now stands at x -50, where a running updater would show it; staying hidden proves
    // that it is at rest.
    btn4->setVisible(false);
    advance(0.2);
    EXPECT_FALSE(btn4->isVisible());
}

TEST_F(MainUITest, ALayoutWithoutTheChatButtonWorksWithoutABadge) {
    // Has to come before the HUD is made, so that the fixture's layout is found ahead of the
    // app's.
    UseResources({"no_chat"});
    MainUI* hud = AddHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(findNode("btnChat"), nullptr);
    // There is no badge node to write to, so the call must pass without touching one.
    hud->UpdateNewCount(5);
    Unfold();
    EXPECT_EQ(hud->IsShown(), 1);
}

TEST_F(MainUITest, WithoutItsLayoutThereIsNoHud) {
    engine::FileUtils::getInstance()->setSearchPaths({engine_.writablePath()});
    EXPECT_EQ(MainUI::createUI(nullptr), nullptr);
    // The HUD that was not made registered nothing: a count reaches nobody.
    ChatUIServiceUtil::Instance()->OnVoiceWorld(7, "x", nullptr, 0);
}

TEST_F(MainUITest, AHudWhoseSetUpNeverRanGoesQuietly) {
    // A derived HUD that builds its own layout never runs the base's set-up.
    MainUI* hud = new MainUI(nullptr);
    hud->release();
    runPasses(1);
}

}  // namespace
