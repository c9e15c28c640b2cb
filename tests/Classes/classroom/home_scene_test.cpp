/*
 * Drives the home screen through its intro, the change from the subject menu to a row of buttons,
 * and the way back. The screen reports taps but does not act on them: the test plays the page and
 * answers with setStatus, either at once or animated. Time is advanced by hand, so checks can fall
 * in the middle of an animation, where the busy state must hold taps back. The scroll position is
 * kept outside the scene object and survives a rebuild, which is why several tests run the scene
 * twice or reset that state. Row names and scroll arithmetic are static and are also tested on
 * their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HomeTestKit.h"
#include "classroom/HongbaoUI.h"
#include "classroom/HomePageScene.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBoardUtil.h"

using hometest::Strings;

namespace {

// Serves as listener for both the menu and the row, so taps on either end up in one list in the
// order they happened.
struct Listener : HomePageScene::IListener, HomePageScene::IClickListener {
    void OnYuWen() override { calls.push_back("yuwen"); }
    void OnMath() override { calls.push_back("math"); }
    void OnEnglish() override { calls.push_back("english"); }
    void OnClickButton(engine::Ref* button) override {
        calls.push_back("button " + dynamic_cast<engine::Node*>(button)->getName());
    }
    void OnClickClose(engine::Ref*) override { calls.push_back("close"); }
    Strings calls;
};

// Gives the number of the running mascot animation, or -1 without a mascot or a running animation.
// A check then fails with a readable value instead of crashing.
int Shown(const HomePageScene* layer) {
    AnimPimo* current = layer->GetMascot() ? layer->GetMascot()->GetCurrent() : nullptr;
    return current ? current->GetNumber() : -1;
}

// Looks at direct children of the layer only, which is where the popups are expected.
int Popups(const HomePageScene* layer) {
    int count = 0;
    for (engine::Node* child : layer->getChildren()) {
        if (dynamic_cast<HongbaoUI*>(child)) ++count;
    }
    return count;
}

CUtlVector<std::string> Names(std::initializer_list<const char*> names) {
    CUtlVector<std::string> out;
    for (const char* n : names) out.AddToTail(n);
    return out;
}

class HomeSceneTest : public hometest::HomeFixture {
protected:
    // Searches below the ui node alone, so a button of the row with the same name cannot be found
    // by mistake.
    engine::Node* Ui(HomePageScene* layer, const std::string& name) {
        return ExamineBoardUtil::FindNode(layer->GetLayout()->getChildByName("ui"), name);
    }
    Listener listener;
};

// Configured types come out in ascending order although 2 is given before 1. Math has no video
// buttons, and the subject must match exactly: English has a row, english has none.
TEST_F(HomeSceneTest, RowNamesFollowTheSubjectAndTheConfiguredVideoTypes) {
    hometest::LoadConfig({2, 1}, {3, 5}, false);
    const struct {
        const char* subject;
        Strings names;
    } cases[] = {
        {"yuwen", {"chengyu", "rudadazezevu", "zhili", "btn_1", "btn_2", "jingdian"}},
        {"math", {"rozodor", "rudadazezevu", "zhili"}},
        {"English", {"diandu", "rudadazezevu", "zhili", "suisheng", "btn_3", "btn_5"}},
        {"english", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const CUtlVector<std::string> names = HomePageScene::RowNames(c.subject);
        EXPECT_EQ(Strings(names.begin(), names.end()), c.names) << c.subject;
    }
}

// The percentage brings the middle of the button to the middle of the screen: 100 * (index + 0.5 -
// shown / 2) / (count - shown), kept within 0 and 100. At 1136 wide and 200 per item, 5.68 items
// are shown. For d, index 3 of 6, that is 0.66 / 0.32, or 206.25, limited to 100; for f, index 5
// of 10, it is 2.66 / 4.32, or about 61.6.
TEST_F(HomeSceneTest, RememberedScrollPositionAndItsGuards) {
    const CUtlVector<std::string> six = Names({"a", "b", "c", "d", "e", "f"});
    const CUtlVector<std::string> ten = Names({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    const CUtlVector<std::string> four = Names({"a", "b", "c", "d"});
    const struct {
        const CUtlVector<std::string>* names;
        const char* name;
        float itemWidth;
        float expected;
    } cases[] = {
        {&six, "d", 200, 100},              // 206.25, limited
        {&six, "a", 200, 0},                // below 0, limited
        {&ten, "f", 200, 266.0f / 4.32f},   // inside the range
        {&ten, "x", 200, 0},                // not in the row
        {&ten, "", 200, 0},
        {&ten, "f", 0, 0},                  // no item width
        {&four, "d", 284, 0},               // n == w / b: everything fits
        {&four, "d", 200, 0},               // n < w / b
    };
    for (const auto& c : cases) {
        const float got = HomePageScene::ScrollPercentFor(*c.names, c.name, c.itemWidth, 1136);
        // With four items of 284 the divisor is exactly zero, and an item width of 0 cannot be
        // divided by, so a result that is not a number is ruled out explicitly.
        EXPECT_FALSE(std::isnan(got)) << c.name;
        EXPECT_NEAR(got, c.expected, 0.01) << c.name << " in " << c.names->Count() << " at " << c.itemWidth;
    }
}

// Seven items of 200 make 1400, which is more than the screen, so the row can scroll. Items start
// every 200 points and the sixth at 1000 is still partly visible, hence six visible ones.
TEST_F(HomeSceneTest, ARowShownAtOnceSitsInItsListAndScrollsBackToTheTappedButton) {
    hometest::LoadConfig({1, 2, 3}, {3}, false);
    HomePageScene* layer = RunHomeScene();
    ASSERT_NE(layer, nullptr);
    layer->SetClickListener(&listener);
    layer->setStatus("yuwen", false);
    // Without animation the row is complete on return, so there is no busy phase to wait for.
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_FALSE(Ui(layer, "yuwen")->getParent()->isVisible()) << "the menu is hidden";
    EXPECT_EQ(layer->GetLayout()->getChildByName("bg")->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(hometest::HomeFixture::ListNames(layer),
              (Strings{"chengyu", "rudadazezevu", "zhili", "btn_1", "btn_2", "btn_3", "jingdian"}));
    EXPECT_EQ(layer->GetVisibleCount(), 6) << "the seventh starts at 1200";
    for (engine::ui::Widget* item : layer->GetList()->getItems()) {
        EXPECT_EQ(item->getContentSize().width, 200) << "button 185 and the gap";
    }
    // Nothing has been remembered yet, so the first row starts at its left end.
    EXPECT_EQ(layer->GetList()->getInnerContainerPosition().x, 0);

    ASSERT_TRUE(engine::testing::tap("btn_1"));
    EXPECT_EQ(listener.calls, (Strings{"button btn_1"}));
    // By the centring rule this is (3.5 - 2.84) / (7 - 5.68), that is 0.66 / 1.32.
    EXPECT_NEAR(HomePageScene::GetRememberedPercent(), 50, 0.01) << "index 3 of 7 in 5.68 shown";

    // The lessons replaced the scene; the row is built again and scrolls back.
    layer = RunHomeScene();
    layer->setStatus("yuwen", false);
    // 264 points lie outside the screen and half of them are scrolled away, which gives -132. The
    // new layer never saw the tap, so the value must have outlived the old one.
    EXPECT_NEAR(layer->GetList()->getInnerContainerPosition().x, -(1400 - 1136) / 2.0, 0.5);
}

// Three buttons would not fill the width at their normal spacing, so each item gets a third, about
// 378.7. The button is centred in it: a margin of about 96.8 plus half of 185 puts its middle at
// about 189.3.
TEST_F(HomeSceneTest, ARowOfThreeSplitsTheWidth) {
    HomePageScene* layer = RunHomeScene();
    layer->setStatus("math", false);
    ASSERT_EQ(hometest::HomeFixture::ListNames(layer), (Strings{"rozodor", "rudadazezevu", "zhili"}));
    for (engine::ui::Widget* item : layer->GetList()->getItems()) {
        EXPECT_NEAR(item->getContentSize().width, 1136 / 3.0, 0.01);
        engine::Node* button = item->getChildren().front();
        EXPECT_NEAR(button->getPositionX(), (1136 / 3.0 - 185) / 2 + 185 / 2.0, 0.01);
    }
}

TEST_F(HomeSceneTest, OnlyATapOnTheListOpensAButtonAndCloseForgetsThePosition) {
    hometest::LoadConfig({1, 2, 3}, {}, false);
    HomePageScene* layer = RunHomeScene();
    layer->SetClickListener(&listener);
    layer->setStatus("yuwen", false);

    // The second vector is the whole way of the drag and the last number the steps it is split
    // into. The vertical drag of 12 counts as well, although the row scrolls sideways.
    ASSERT_TRUE(engine::testing::drag("zhili", engine::Vec2(-40, 0), 8));
    ASSERT_TRUE(engine::testing::drag("btn_1", engine::Vec2(0, 12), 4));
    EXPECT_TRUE(listener.calls.empty()) << "drags of more than 10 px open nothing";

    ASSERT_TRUE(engine::testing::drag("btn_1", engine::Vec2(6, 0), 3));
    EXPECT_EQ(listener.calls, (Strings{"button btn_1"})) << "a small wobble is still a tap";
    EXPECT_GT(HomePageScene::GetRememberedPercent(), 0);

    // The close button reports and resets the position but leaves the row standing, so btn_1 can
    // be tapped again below.
    ASSERT_TRUE(engine::testing::tap("btnClose"));
    EXPECT_EQ(listener.calls.back(), "close");
    EXPECT_EQ(HomePageScene::GetRememberedPercent(), 0);

    // A null listener is allowed: the tap still hits the button and goes unreported.
    layer->SetClickListener(nullptr);
    listener.calls.clear();
    ASSERT_TRUE(engine::testing::tap("btn_1"));
    EXPECT_TRUE(listener.calls.empty()) << "no page listens";
}

// Each stage starts when the animation before it ends: 9, then 10 for as long as the background
// slides, then 11, then 12 while the menu drops in, then 1. The checks in between make sure that
// no stage starts early, for example that the menu has not moved while 11 plays.
TEST_F(HomeSceneTest, TheIntroRunsThroughTheMascotsCompletions) {
    const struct {
        bool activity;
        int badges;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        hometest::LoadConfig({1}, {}, c.activity);
        // Each round begins with the remembered state cleared, so that nothing carries over from
        // the one before.
        HomePageScene::ResetRemembered();
        HomePageScene* layer = RunHomeScene();
        engine::Node* bg = layer->GetLayout()->getChildByName("bg");
        engine::Node* ui = layer->GetLayout()->getChildByName("ui");
        engine::Node* activity = layer->GetLayout()->getChildByName("activity");
        layer->StartAnim();
        EXPECT_EQ(Shown(layer), 9);
        engine::testing::advance(1.05);
        EXPECT_EQ(Shown(layer), 10) << "9 ended: 10 loops while the background slides in";
        EXPECT_NE(bg->getPosition(), engine::Vec2(0, 0));
        engine::testing::advance(1.5);
        EXPECT_EQ(bg->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(Shown(layer), 11);
        EXPECT_NE(ui->getPosition(), engine::Vec2(0, 0));
        engine::testing::advance(1.05);
        EXPECT_EQ(Shown(layer), 12) << "11 ended: the menu drops in";
        engine::testing::advance(1.05);
        EXPECT_EQ(ui->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(Shown(layer), 1) << "12 ended: idling";
        EXPECT_EQ(layer->GetMascot()->GetMode(), AnimPimoManager::kIdle);
        EXPECT_EQ(static_cast<int>(activity->getChildrenCount()), c.badges) << c.activity;
        EXPECT_EQ(Popups(layer), c.badges) << "the popup opens by itself the first time";
    }

    // Once in the process: a later home opens the popup only from its badge.
    HomePageScene* layer = RunHomeScene();
    layer->StartAnim();
    // The steps above add up to 4.65 seconds, so after 5 the intro is over and the badge is in
    // place.
    engine::testing::advance(5);
    engine::Node* activity = layer->GetLayout()->getChildByName("activity");
    ASSERT_EQ(activity->getChildrenCount(), 1u);
    EXPECT_EQ(Popups(layer), 0);
    engine::Node* box = ExamineBoardUtil::FindNode(activity, "touch_box");
    ASSERT_NE(box, nullptr);
    engine::testing::tapAt(engine::testing::worldCenter(box));
    EXPECT_EQ(Popups(layer), 1);
}

// Samples the action every 0.05 seconds and writes one token per step, 16 steps for 0.8 seconds.
// Both forms cover the way in the first ten steps and then turn on the spot. They differ in when
// they flip and in how they end: the button at scale 1, the other at 0.
TEST_F(HomeSceneTest, FlipWalksAsRecorded) {
    // m: a tenth of the way; +0 / +1: with the x-scale going to 0 / 1; 0 / 1: the scale step alone; p: pause.
    const struct {
        bool button;
        float startScale;
        const char* form;
    } cases[] = {
        {true, 1, "m+0 m m m+1 m+0 m m m+1 m+0 m p 1 0 p p 1"},
        {false, 0, "m m+1 m+0 m m m+1 m+0 m m m+1 0 p p 1 0 p"},
    };
    const engine::Vec2 from(100, 300);
    const engine::Vec2 to(600, 300);
    for (const auto& c : cases) {
        HomePageScene* layer = RunHomeScene();
        engine::Node* node = engine::Node::create();
        layer->addChild(node);
        node->setPosition(from);
        node->setScaleX(c.startScale);
        node->runAction(HomePageScene::FlipWalk(from, to, c.button));
        std::string form;
        engine::Vec2 lastPosition = from;
        float lastScale = c.startScale;
        for (int step = 0; step < 16; ++step) {
            engine::testing::advance(0.05, 0.01f);
            // A tenth of the way is 50 points, so half of that separates a moving step from a
            // resting one without depending on exact values.
            const bool moved = node->getPosition().distance(lastPosition) > 25;
            const bool flipped = std::fabs(node->getScaleX() - lastScale) > 0.5f;
            const std::string scale = node->getScaleX() > 0.5f ? "1" : "0";
            std::string token = moved ? (flipped ? "m+" + scale : "m") : (flipped ? scale : "p");
            form += (form.empty() ? "" : " ") + token;
            // Every step is compared with the one before, so the last position and scale must be
            // updated after the token has been made.
            lastPosition = node->getPosition();
            lastScale = node->getScaleX();
        }
        EXPECT_EQ(form, c.form);
        EXPECT_EQ(node->getPosition(), to);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "0.8 s in all";
    }
}

TEST_F(HomeSceneTest, TheChangeOverGatesTapsAndEndsOnTheRow) {
    HomePageScene* layer = RunHomeScene();
    layer->setStatus("", false);  // a menu already in place
    // The intro does not run here, and without it the menu would still be outside its final place
    // and could not be tapped there.
    layer->GetLayout()->getChildByName("ui")->setPosition(engine::Vec2(0, 0));
    layer->SetListener(&listener);
    layer->SetClickListener(&listener);

    ASSERT_TRUE(engine::testing::tap("math"));
    EXPECT_EQ(listener.calls, (Strings{"math"}));
    // The tap alone changes nothing; the layer waits for the page to choose the subject.
    layer->setStatus("math", true);
    EXPECT_TRUE(layer->IsBusy());
    EXPECT_EQ(Shown(layer), 1);
    // The tap does hit the button, but the busy layer drops it, so a second subject cannot start
    // during the change.
    ASSERT_TRUE(engine::testing::tap("English"));
    EXPECT_EQ(listener.calls, (Strings{"math"})) << "the menu is busy";

    engine::testing::advance(1.2);
    // The outer buttons each move two thirds of the screen, about 757 points: 284 becomes about
    // -473 and 852 about 1609, both off the screen.
    EXPECT_NEAR(Ui(layer, "yuwen")->getPositionX(), 284 - 1136 * 2 / 3.0, 0.5) << "Chinese leaves left";
    EXPECT_NEAR(Ui(layer, "English")->getPositionX(), 852 + 1136 * 2 / 3.0, 0.5) << "English leaves right";
    engine::testing::advance(0.15);
    EXPECT_EQ(Ui(layer, "math")->getPosition(), engine::Vec2(568, 300));
    // At 1.35 seconds the row exists, but its buttons are still on their way, so existence alone
    // does not mean that it takes taps. The busy state ends later, by 2.85 seconds at the latest.
    ASSERT_NE(layer->GetRow(), nullptr);
    engine::testing::advance(0.3);
    EXPECT_TRUE(layer->IsBusy()) << "the buttons are still arriving";
    ASSERT_TRUE(engine::testing::tap("rozodor"));
    EXPECT_EQ(listener.calls, (Strings{"math"}));

    engine::testing::advance(1.2);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(hometest::HomeFixture::ListNames(layer), (Strings{"rozodor", "rudadazezevu", "zhili"}));
    ASSERT_TRUE(engine::testing::tap("rozodor"));
    EXPECT_EQ(listener.calls, (Strings{"math", "button rozodor"}));

    // Back home: the row goes, the menu comes back to where it was loaded.
    layer->setStatus("", false);
    EXPECT_TRUE(layer->IsBusy());
    engine::testing::advance(2.5);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(layer->GetRow(), nullptr);
    EXPECT_EQ(layer->GetSubject(), "");
    const struct {
        const char* name;
        engine::Vec2 home;
    } buttons[] = {{"yuwen", {284, 300}}, {"math", {568, 300}}, {"English", {852, 300}}};
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<engine::ui::Widget*>(Ui(layer, b.name));
        // Places are compared with those of the layout, so that repeated changes cannot shift the
        // menu bit by bit. The buttons must be enabled again too, as they took no taps meanwhile.
        EXPECT_NEAR(button->getPositionX(), b.home.x, 0.01) << b.name;
        EXPECT_TRUE(button->isEnabled()) << b.name;
    }
    ASSERT_TRUE(engine::testing::tap("yuwen"));
    EXPECT_EQ(listener.calls.back(), "yuwen");
}

// Going home after 0.3 seconds must cancel the steps still to come. The 3 seconds that follow are
// longer than a whole change-over takes, so a row built late would show up here.
TEST_F(HomeSceneTest, BackBeforeTheRowArrivesBringsTheMenuBack) {
    HomePageScene* layer = RunHomeScene();
    layer->GetLayout()->getChildByName("ui")->setPosition(engine::Vec2(0, 0));
    layer->setStatus("English", true);
    engine::testing::advance(0.3);
    layer->setStatus("", false);
    engine::testing::advance(3);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(layer->GetRow(), nullptr) << "the cancelled change-over shows no row";
    EXPECT_TRUE(layer->GetLayout()->getChildByName("ui")->isVisible());
    EXPECT_NEAR(Ui(layer, "English")->getPositionX(), 852, 0.01);
}

// With no row there is nothing to undo: the menu stays exactly where it was, even if the intro has
// not yet brought it in. Comparing the dump covers its children as well as itself.
TEST_F(HomeSceneTest, HomeWithoutARowChangesNothingOnTheMenu) {
    HomePageScene* layer = RunHomeScene();
    engine::Node* ui = layer->GetLayout()->getChildByName("ui");
    const std::string before = engine::testing::dumpScene(ui);
    const engine::Vec2 at = ui->getPosition();
    layer->setStatus("", false);
    engine::testing::advance(2);
    EXPECT_EQ(engine::testing::dumpScene(ui), before);
    EXPECT_EQ(ui->getPosition(), at);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(layer->GetMascot()->GetMode(), AnimPimoManager::kIdle);
}

TEST_F(HomeSceneTest, MissingLayoutsLeaveAWorkingEmptyScreen) {
    // The path is changed before the scene is built, so no layout can be loaded and there is no
    // mascot either.
    ResourceUtil::setFileNamePath("no-such-folder/");
    HomePageScene* layer = RunHomeScene();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetMascot(), nullptr);
    // Every way into the layer is tried in turn and has to cope with the missing nodes. The
    // animated change must also not leave the layer busy, since no later step would then release
    // it.
    layer->StartAnim();
    layer->setStatus("yuwen", true);
    layer->setStatus("yuwen", false);
    layer->setStatus("", false);
    engine::testing::advance(3);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(layer->GetRow(), nullptr);
}

}  // namespace
