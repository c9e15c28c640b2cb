/*
 * Drives the animated quiz view by hand-made calls and a hand-moved clock, and checks what it
 * shows and what it tells its delegate. A game goes from the countdown with its start animation to
 * question boards that slide past each other, and then to a results screen that is held back until
 * the next countdown. The view reports to `stage_`, which outlives each view and gathers calls
 * across several Opens in one test. The last tests play the enter animation by itself, with its
 * own delegate. Times are fed in small steps because most checks sit just before or just after an
 * animation's end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MagicCubeAnimKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "magiccube/MagicCubeBoard.h"
#include "magiccube/MagicCubeEnterAnim.h"
#include "magiccube/MagicCubeGoldAnim.h"
#include "magiccube/MagicCubeSceneNew.h"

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

// The animated stage's side of the view.
struct Stage : MagicCubeSceneNew::IDelegate {
    // Calls are kept as text in one list, so a comparison covers their order, their arguments and
    // the absence of others.
    void OnTouchTerrain(const Point_t& p) override {
        calls.push_back("walk " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void exitMagicCube() override { calls.push_back("exitMagicCube"); }
    void OnOptionSelected(int answer) override { calls.push_back("option " + std::to_string(answer)); }
    void Exit() override { calls.push_back("Exit"); }

    Calls calls;
};

struct EnterDone : MagicCubeEnterAnim::IDelegate {
    void OnEnterAnimPlayDone() override { calls.push_back("enter done"); }
    Calls calls;
};

// The third text is the question and the answers follow it. The two before it are empty here, so
// four answers make seven texts and three make six.
Strings FourAnswers() { return {"", "", "3 + 4 = ?", "6", "7", "8", "9"}; }
Strings ThreeAnswers() { return {"", "", "哪个是水果？", "苹果", "白菜", "土豆"}; }

class SceneNewTest : public magiccubetest::AnimTest {
protected:
    // Sets the view up with `stage_` as its delegate, loads the room, and only then makes the
    // scene current; the pass lets the change take place. Tests call it repeatedly, and each call
    // replaces the scene, so a view from an earlier call must not be used any more.
    MagicCubeSceneNew* Open() {
        MagicCubeSceneNew* view = nullptr;
        engine::Scene* scene = MagicCubeSceneNew::createScene(&view, &stage_);
        EXPECT_NE(view, nullptr);
        EXPECT_NE(view->LoadScene(100015), nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        runPasses(1);
        scene_ = scene;
        return view;
    }
    // The fraction is cut off, so an end time of Now() + 10 may be up to a second less than ten
    // seconds away.
    static int Now() { return static_cast<int>(TimeUtil::GetUnixTime()); }
    static engine::Node* Time(MagicCubeSceneNew* view) { return view->GetUiLayer()->getChildByName("time"); }
    static engine::Node* StarAnim(MagicCubeSceneNew* view) {
        return view->GetFgLayer()->getChildByName(MagicCubeStartAnim::kName);
    }
    // Looks at direct children only, in their order in the layer. That is enough to count boards
    // during a slide and to see whether a window is really gone from the layer.
    template <class Piece>
    static std::vector<Piece*> On(engine::Node* layer) {
        std::vector<Piece*> found;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* p = dynamic_cast<Piece*>(child)) found.push_back(p);
        }
        return found;
    }
    // Whole seconds to the next second boundary plus a half, so that the server-corrected seconds are plain.
    void AtHalfSecond(double base) { engine_.clock().setWallTime(base + 0.5); }
    // Joins the three labels of the start animation, so 3725 seconds read as "01:02:05".
    static std::string Digits(MagicCubeSceneNew* view) {
        engine::Node* image = view->GetStartAnim()->GetWordNode()->findChildByName("Image_1");
        return Text(image, "Text_2") + ":" + Text(image, "Text_2_0") + ":" + Text(image, "Text_2_0_0");
    }
    static float BoardX(MagicCubeBoard* board) { return board->GetNode()->getPositionX(); }

    Stage stage_;
};

// The stages run on in one view, so the time spent in one counts in the next. Changing an advance
// here can shift the seconds expected further down.
TEST_F(SceneNewTest, AGameFromTheCountdownThroughTwoBoardsToTheHeldResults) {
    MagicCubeSceneNew* view = Open();
    const float width = engine::Director::getInstance()->getWinSize().width;
    EXPECT_EQ(Played(), Strings{"cube2/cube_bgm.mp3"});
    EXPECT_EQ(view->GetQuestionUI(), nullptr);
    EXPECT_EQ(view->GetTimeLabel(), nullptr);

    // 3725 is 3600 + 2 * 60 + 5, which gives each of the three labels a different value and shows
    // up any swap.
    view->SetCountdown(Now() + 3725);
    ASSERT_NE(view->GetStartAnim(), nullptr);
    EXPECT_EQ(StarAnim(view), view->GetStartAnim());
    EXPECT_FALSE(Time(view)->isVisible());
    advance(0.15);
    EXPECT_EQ(Digits(view), "01:02:05");

    // The first question: the countdown animation, then the board slides in and the start animation goes.
    sounds_.clear();
    view->setQuestion(1, 1, 3, Now() + 10, Texts(FourAnswers()));
    EXPECT_EQ(Played(), Strings{"cube2/countdown_anim/countdown.mp3"});
    EXPECT_TRUE(Time(view)->isVisible());
    std::vector<MagicCubeBoard*> boards = On<MagicCubeBoard>(view->GetBgLayer());
    ASSERT_EQ(boards.size(), 1u);
    MagicCubeBoard* first = boards[0];
    // The board is made and filled at once but stays hidden while the countdown animation plays
    // over it.
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(Text(first->GetNode(), "Text_q"), "3 + 4 = ?");
    // 1.9 s stops just short of the 2 s that 120 frames take at 60 a second; the next 0.15 s go
    // past it.
    advance(1.9);
    EXPECT_FALSE(first->isVisible());
    advance(0.15);  // the countdown's 120 frames
    EXPECT_TRUE(first->isVisible());
    // A position above 0 shows the slide has begun and not yet ended, so the board enters from the
    // right.
    EXPECT_GT(BoardX(first), 0);
    advance(0.35);
    EXPECT_FLOAT_EQ(BoardX(first), 0);
    // 1.9 + 0.15 + 0.35 is 2.4 s since the question came with 10 s to go. Two whole seconds are
    // off, which leaves 8.
    EXPECT_EQ(Text(Time(view), "Text_1"), "8");
    advance(0.5);  // the words' exit
    EXPECT_EQ(view->GetStartAnim(), nullptr);
    EXPECT_EQ(StarAnim(view), nullptr);

    // The second: the old board out to the left, the new one in from the right, 0.3 s each.
    view->setQuestion(2, 2, 3, Now() + 10, Texts(ThreeAnswers()));
    boards = On<MagicCubeBoard>(view->GetBgLayer());
    // Both boards are children of the layer while they slide. The new one was added later, so it
    // is at index 1.
    ASSERT_EQ(boards.size(), 2u);
    MagicCubeBoard* second = boards[1];
    EXPECT_EQ(view->GetBoard(), second);
    // The new board waits 100 beyond the right edge, and the old one leaves by the same distance
    // to the left.
    EXPECT_FLOAT_EQ(BoardX(second), width + 100);
    // This question has three answers where the first had four, and the piece named "Image_3" is
    // not shown for it.
    EXPECT_FALSE(Shown(second->GetNode(), "Image_3"));
    advance(0.15);
    // Half of the 0.3 s has gone, so the old board must be strictly between its resting place and
    // its end at -(width + 100).
    EXPECT_LT(BoardX(first), 0);
    EXPECT_GT(BoardX(first), -100 - width);
    advance(0.2);
    EXPECT_FLOAT_EQ(BoardX(second), 0);
    // A board that has slid out is taken off the layer and not just left out of sight.
    EXPECT_EQ(On<MagicCubeBoard>(view->GetBgLayer()), std::vector<MagicCubeBoard*>{second});
    EXPECT_EQ(Text(Time(view), "Text_1"), "10");

    // Results: the board out, the results screen held unseen.
    view->showResult(Results({Line(magiccubetest::kMe, 30, 10), Line(31, 20)}));
    // The serial -1 marks that results have come and no question is running; the back button
    // depends on it.
    EXPECT_EQ(view->GetSerial(), -1);
    EXPECT_EQ(view->GetBoard(), nullptr);
    advance(0.35);
    EXPECT_TRUE(On<MagicCubeBoard>(view->GetBgLayer()).empty());
    ASSERT_NE(view->GetAccountUI(), nullptr);
    EXPECT_FALSE(view->IsAccountShown());
    // The screen exists without a parent, so the view itself has to keep it alive until the next
    // countdown decides about it.
    EXPECT_EQ(view->GetAccountUI()->getParent(), nullptr);
    // The player's line carries 30 and 10, and the screen shows their sum.
    EXPECT_EQ(Shows(view->GetAccountUI()->GetRoot(), "AtlasLabel_1"), "40");
    EXPECT_TRUE(stage_.calls.empty());
}

// The limit lies between 15 and 16 seconds to the next start. At 15 the held screen is dropped and
// the start animation comes at once; from 16 on the screen is shown first. A shown screen goes by
// its button or by itself after 20 s.
TEST_F(SceneNewTest, TheNextCountdownShowsTheResultsOnlyWithTimeForThem) {
    const struct {
        int after;
        bool shown;
        const char* close;  // what ends a shown screen
    } cases[] = {{15, false, ""}, {16, true, "Button_1"}, {60, true, "20 s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        // Now() cuts the fraction, so starting at half a second keeps small advances from crossing
        // into the next second. Without it the 15 and 16 second cases could change places.
        AtHalfSecond(magiccubetest::LocalHour(0, 10));
        MagicCubeSceneNew* view = Open();
        view->setQuestion(1, 1, 3, Now() + 10, Texts(FourAnswers()));
        view->showResult(Results({Line(magiccubetest::kMe, 10)}));
        MagicCubeAccountUI* account = view->GetAccountUI();
        ASSERT_NE(account, nullptr);
        view->SetCountdown(Now() + c.after);
        EXPECT_EQ(view->IsAccountShown(), c.shown);
        if (!c.shown) {
            EXPECT_EQ(view->GetAccountUI(), nullptr);
            EXPECT_NE(StarAnim(view), nullptr);
            continue;
        }
        EXPECT_EQ(account->getParent(), view->GetUiLayer());
        // The start animation waits while the results are up; it would otherwise share the screen
        // with them.
        EXPECT_EQ(StarAnim(view), nullptr);
        runPasses(1);
        if (std::string(c.close) == "Button_1") {
            ASSERT_TRUE(tap("Button_1"));
        } else {
            // 19 s leave the screen up, and the 1.2 s after them bring the total to 20.2 s, past
            // its 20.
            advance(19.0);
            EXPECT_EQ(view->GetAccountUI(), account);
            advance(1.2);
        }
        EXPECT_EQ(view->GetAccountUI(), nullptr);
        EXPECT_TRUE(On<MagicCubeAccountUI>(view->GetUiLayer()).empty());
        // Either way of closing leads to the start animation, with the countdown set earlier.
        // Nothing is told to the delegate, since the player stays in the quiz.
        ASSERT_NE(StarAnim(view), nullptr);
        EXPECT_EQ(StarAnim(view), view->GetStartAnim());
        EXPECT_TRUE(stage_.calls.empty());
    }
}

TEST_F(SceneNewTest, TheResultsScreensBackButtonLeavesTheQuiz) {
    MagicCubeSceneNew* view = Open();
    view->showResult(Results({Line(magiccubetest::kMe, 10)}));
    view->SetCountdown(Now() + 60);
    runPasses(1);
    // "Button_2" drops the screen and leaves, whereas "Button_1" in the test above drops it and
    // goes on to the start animation.
    ASSERT_TRUE(tap("Button_2"));
    EXPECT_EQ(view->GetAccountUI(), nullptr);
    EXPECT_EQ(stage_.calls, Calls{"Exit"});
}

TEST_F(SceneNewTest, TheBackButtonLeavesAtOnceOutsideAQuestionAndAsksDuringOne) {
    // A serial of -1 first sets a question and then shows results, because both conditions below
    // hold for it. `open` tells whether the confirmation is still up at the end: confirming leaves
    // it there, cancelling removes it, and a second tap on "btn" adds no second one.
    const struct {
        const char* name;
        int serial;  // 0: none yet; -1: after results
        Strings taps;
        Calls calls;
        bool open;
    } cases[] = {
        {"before the first question", 0, {"btn"}, {"Exit"}, false},
        {"after results", -1, {"btn"}, {"Exit"}, false},
        {"confirmed", 1, {"btn", "Button_2"}, {"Exit"}, true},
        {"cancelled", 1, {"btn", "Button_1"}, {}, false},
        {"asked twice", 1, {"btn", "btn"}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `stage_` is shared by all the cases, so the calls of the one before have to go first.
        stage_.calls.clear();
        MagicCubeSceneNew* view = Open();
        if (c.serial != 0) view->setQuestion(1, 1, 3, Now() + 10, Texts(FourAnswers()));
        if (c.serial < 0) view->showResult(Results({Line(magiccubetest::kMe, 10)}));
        for (const std::string& t : c.taps) ASSERT_TRUE(tap(t)) << t;
        EXPECT_EQ(stage_.calls, c.calls);
        // Layer and view are checked separately: a window taken off the layer but still held by
        // the view, or the reverse, fails one of the two.
        EXPECT_EQ(On<MagicCubeBackUI>(view->GetUiLayer()).size(), c.open ? 1u : 0u);
        EXPECT_EQ(view->GetBackUI() != nullptr, c.open);
    }
    // Once left, the view calls nobody.
    stage_.calls.clear();
    MagicCubeSceneNew* view = Open();
    ASSERT_TRUE(tap("btn"));
    // The button can still be tapped after leaving, but the view gave up its delegate at the first
    // tap, so there is one "Exit" and not two.
    ASSERT_TRUE(tap("btn"));
    EXPECT_EQ(stage_.calls, Calls{"Exit"});
    EXPECT_EQ(view->GetCubeDelegate(), nullptr);
}

TEST_F(SceneNewTest, ResultsCloseAnOpenConfirmation) {
    MagicCubeSceneNew* view = Open();
    view->setQuestion(1, 1, 3, Now() + 10, Texts(FourAnswers()));
    ASSERT_TRUE(tap("btn"));
    ASSERT_NE(view->GetBackUI(), nullptr);
    view->showResult(Results({Line(magiccubetest::kMe, 10)}));
    EXPECT_EQ(view->GetBackUI(), nullptr);
    EXPECT_TRUE(On<MagicCubeBackUI>(view->GetUiLayer()).empty());
    // With results in, no question is running, so this tap leaves at once instead of asking again.
    ASSERT_TRUE(tap("btn"));
    EXPECT_EQ(stage_.calls, Calls{"Exit"});
}

TEST_F(SceneNewTest, ZeroGoldShowsOnceADayAndOtherAmountsByTheirOwnRule) {
    MagicCubeSceneNew* view = Open();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    const double day = magiccubetest::LocalHour(0, 10);
    // The steps build on each other through the stored date. The first four lie on one local day,
    // from 10:00 to shortly after 12:00, and the last on the next. Only a zero that is shown
    // writes the date: thirty is shown and leaves it alone, and a negative amount is neither shown
    // nor stored.
    const struct {
        const char* name;
        double when;
        int gold;
        bool shown;
        double storedDate;  // 0: none
    } steps[] = {
        {"zero, first today", day, 0, true, day},
        {"zero again today", day + 3600, 0, false, day},
        {"thirty", day + 7200, 30, true, day},
        {"negative", day + 7300, -5, false, day},
        {"zero, next day", magiccubetest::LocalHour(1, 9), 0, true, magiccubetest::LocalHour(1, 9)},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        engine_.clock().setWallTime(s.when);
        view->AddGold(s.gold);
        // The animation is a child of the view itself, above its layers, and not of one of them.
        const std::vector<MagicCubeGoldAnim*> shown = On<MagicCubeGoldAnim>(view);
        ASSERT_EQ(shown.size(), s.shown ? 1u : 0u);
        if (s.shown) {
            EXPECT_EQ(shown[0]->GetAmount(), s.gold);
            EXPECT_EQ(shown[0]->getLocalZOrder(), MagicCubeSceneNew::kGoldZOrder);
        }
        EXPECT_EQ(store->getIntegerForKey(MagicCubeSceneNew::kGoldDateKey, 0), static_cast<int>(s.storedDate));
        // By 2.1 s the animation has removed itself, so the next step counts just its own.
        advance(2.1);
        EXPECT_TRUE(On<MagicCubeGoldAnim>(view).empty());
    }
}

TEST_F(SceneNewTest, AServiceReplyOfCoinsFollowsTheGoldRule) {
    MagicCubeSceneNew* view = Open();
    // The order matters: the first zero is shown and uses up the day, so the same body right after
    // it shows nothing. A reply without "Coin", with a result code of 0, with a negative amount or
    // that is not JSON shows nothing either.
    const struct {
        const char* body;
        int shown;  // the amount shown, -1 for none
    } cases[] = {
        {R"({"ResultCode":1,"ResultMessage":"","Value":{"Coin":30}})", 30},
        {R"({"ResultCode":1,"ResultMessage":"","Value":{"Coin":0}})", 0},
        {R"({"ResultCode":1,"ResultMessage":"","Value":{"Coin":0}})", -1},
        {R"({"ResultCode":1,"ResultMessage":"","Value":{"Other":5}})", -1},
        {R"({"ResultCode":0,"ResultMessage":"no","Value":{"Coin":5}})", -1},
        {R"({"ResultCode":1,"ResultMessage":"","Value":{"Coin":-3}})", -1},
        {"not json", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string text = c.body;
        // The body is passed as bare bytes with no terminating zero, so the view has to go by the
        // vector's size.
        const std::vector<char> body(text.begin(), text.end());
        view->OnGotData(&body);
        const std::vector<MagicCubeGoldAnim*> shown = On<MagicCubeGoldAnim>(view);
        ASSERT_EQ(shown.size(), c.shown < 0 ? 0u : 1u);
        if (c.shown >= 0) {
            EXPECT_EQ(shown[0]->GetAmount(), c.shown);
        }
        advance(2.1);
    }
    // A failed request is just taken in: no call reaches the delegate.
    view->OnHttpRequestError(1);
    EXPECT_TRUE(stage_.calls.empty());
}

TEST_F(SceneNewTest, ATouchUnderTheStartAnimationReachesTheGround) {
    MagicCubeSceneNew* view = Open();
    view->SetCountdown(Now() + 60);
    ASSERT_NE(StarAnim(view), nullptr);
    engine::testing::tapAt(engine::Vec2(300, 400));
    runPasses(1);
    // The tap counts y from the bottom and the walk from the top of a 720 high stage, so 400
    // arrives as 720 - 400 = 320. The start animation on the layer above must not swallow the
    // touch.
    EXPECT_EQ(stage_.calls, Calls{"walk 300,320"});
}

// In the whole-game test the board stays hidden behind a countdown animation. That wait depends on
// a start animation being on screen, and none was made here.
TEST_F(SceneNewTest, AQuestionWithoutTheStartAnimationOnScreenSlidesItsBoardInAtOnce) {
    MagicCubeSceneNew* view = Open();
    view->setQuestion(1, 1, 3, Now() + 10, Texts(FourAnswers()));
    ASSERT_NE(view->GetBoard(), nullptr);
    EXPECT_TRUE(view->GetBoard()->isVisible());
    EXPECT_TRUE(Played().size() == 1u);  // the music only: no countdown animation
    // A countdown during a question only shows held results; the game goes on.
    view->SetCountdown(Now() + 60);
    // With a question on, the countdown must neither bring up the start animation nor hide the
    // running time.
    EXPECT_EQ(StarAnim(view), nullptr);
    EXPECT_TRUE(Time(view)->isVisible());
}

TEST_F(SceneNewTest, AViewThatGoesWithHeldResultsLeavesNothingThatCallsBack) {
    MagicCubeSceneNew* view = Open();
    view->showResult(Results({Line(31, 5), Line(32, 6)}));
    // Both players' names are asked for in a single lookup, which is still unanswered when the
    // scene goes.
    ASSERT_EQ(wire_.lookups.size(), 1u);
    ReplaceScene();
    runPasses(2);
    NamesReply(wire_.lookups[0].requestId, {{31, "王小明", 1}, {32, "李小红", 0}});
    // 25 s is longer than the 20 s after which a shown results screen closes, so a timer left
    // behind would have fired by now.
    advance(25.0);
    EXPECT_TRUE(stage_.calls.empty());
}

// --- the enter animation ----------------------------------------------------------------------------------

TEST_F(SceneNewTest, TheEnterAnimationPlaysTheDoorThenTheSceneThenTellsItsDelegateOnce) {
    EnterDone done;
    MagicCubeEnterAnim* anim = MagicCubeEnterAnim::CreateAnim(&done);
    scene_->addChild(anim);
    ASSERT_NE(anim->GetDoorNode(), nullptr);
    EXPECT_TRUE(anim->GetDoorNode()->isVisible());
    // The scene part is made when the door part ends, so there is nothing to find yet.
    EXPECT_EQ(anim->GetSceneNode(), nullptr);
    advance(0.9);
    EXPECT_EQ(anim->GetSceneNode(), nullptr);
    advance(0.2);  // "animation0" is 60 frames
    EXPECT_FALSE(anim->GetDoorNode()->isVisible());
    ASSERT_NE(anim->GetSceneNode(), nullptr);
    EXPECT_TRUE(done.calls.empty());
    advance(1.1);  // so is the scene's
    EXPECT_EQ(done.calls, Calls{"enter done"});
    // Two more seconds would show a second call if the animation looped or reported again.
    advance(2.0);
    EXPECT_EQ(done.calls.size(), 1u);
}

TEST_F(SceneNewTest, AnEnterAnimationThatLeavesEarlyTellsNobody) {
    EnterDone done;
    MagicCubeEnterAnim* anim = MagicCubeEnterAnim::CreateAnim(&done);
    scene_->addChild(anim);
    // At 1.2 s the door part is over and the scene part is playing, about 0.8 s before its end.
    // Removing it there checks that the end callback goes with the node.
    advance(1.2);
    anim->removeFromParent();
    advance(2.0);
    EXPECT_TRUE(done.calls.empty());
}

}  // namespace
