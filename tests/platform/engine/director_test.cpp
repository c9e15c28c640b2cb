/*
 * Runs the director, the view and the application object inside a small test engine and checks
 * what a pass does and in what order. Scene changes are requests: a test asks for one, runs passes
 * through the test kit, then compares the running scene and a shared string log with the expected
 * sequence. Scenes write their enter, exit and destruction into that log, so object lifetime is
 * checked along with the callbacks. The pool is part of the picture, because an autoreleased
 * object lives until the pass drains it. The view tests work out scale, visible area and point
 * mapping, and the last tests cover the application's lifecycle and the engine thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/testing/TestKit.h"

using namespace engine;
namespace et = engine::testing;

namespace {

// The destructor writes to the log too, so the vector behind the pointer has to outlive the scene,
// not just its time on stage.
class LoggedScene : public Scene {
public:
    // The reference from new goes to the autorelease pool, so the caller owns nothing. A scene
    // that nobody retains dies when the pool is next drained.
    static LoggedScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* s = new LoggedScene(name, log);
        s->init();
        s->autorelease();
        return s;
    }
    // On the way in, the base class runs first and the entry follows. On the way out the order is
    // reversed, so "leaving" and "exit" are logged before the base class does its work.
    void onEnter() override {
        Scene::onEnter();
        _log->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(getName() + ".entered");
    }
    void onExitTransitionDidStart() override {
        _log->push_back(getName() + ".leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back(getName() + ".exit");
        Scene::onExit();
    }
    // getName() still works here because the base part of the object is destroyed only after this
    // body has finished.
    ~LoggedScene() override { _log->push_back(getName() + ".freed"); }

private:
    LoggedScene(const std::string& name, std::vector<std::string>* log) : _log(log) { setName(name); }
    std::vector<std::string>* _log;
};

class DirectorTest : public ::testing::Test {
protected:
    // The body runs after the members are constructed, so the engine scope is already up when the
    // view is installed.
    DirectorTest() { et::installView(Size(1136, 640), Size(1136, 640)); }
    Director* director() { return Director::getInstance(); }

    std::vector<std::string> log;  // outlives the scope, whose end makes the scenes exit
    et::EngineScope scope;
};

// A change of scene takes effect in the next pass. Until then the request is only pending and the
// running scene stays null.
TEST_F(DirectorTest, FirstSceneAndPlainReplacement) {
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    director()->replaceScene(LoggedScene::create("a", &log));  // no scene runs: it becomes the first
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(director()->isSceneChangePending());
    et::runPasses(1);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getName(), "a");
    EXPECT_EQ(director()->getRunningScene()->getContentSize(), Size(1136, 640));
    // Drops what "a" logged while entering, so the comparison below covers the replacement alone.
    log.clear();
    director()->replaceScene(LoggedScene::create("b", &log));
    et::runPasses(1);
    // "a" is freed before "b" enters. The earlier pass already drained the pool's reference to
    // "a", so nothing but the director kept it alive.
    EXPECT_EQ(log, (std::vector<std::string>{"a.leaving", "a.exit", "a.freed", "b.enter", "b.entered"}));
}

TEST_F(DirectorTest, LastRequestInAPassWins) {
    director()->replaceScene(LoggedScene::create("a", &log));
    director()->replaceScene(LoggedScene::create("b", &log));
    et::runPasses(1);
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
    // "a" is freed last because, once its request is overwritten, the pool still holds a reference
    // until the drain that ends the pass.
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter", "b.entered", "a.freed"}));  // "a" never entered
}

// During a transition the running scene is the transition itself. The old scene has been told it
// is leaving but has not exited, and the new one has entered but has not been told that the
// transition finished.
TEST_F(DirectorTest, TransitionKeepsBothScenesForItsDuration) {
    director()->runWithScene(LoggedScene::create("old", &log));
    et::runPasses(1);
    log.clear();
    // Kept as a plain pointer so that identity can be compared later. The transition, and then the
    // director, keep the scene alive between passes.
    Scene* incoming = LoggedScene::create("new", &log);
    director()->replaceScene(TransitionScene::create(TransitionScene::Kind::JumpZoom, 1.2f, incoming));
    et::runPasses(1);
    auto* transition = dynamic_cast<TransitionScene*>(director()->getRunningScene());
    // The assert leaves the test at once if the cast failed, so the lines below can use the
    // pointer.
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getKind(), TransitionScene::Kind::JumpZoom);
    EXPECT_FLOAT_EQ(transition->getDuration(), 1.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"old.leaving", "new.enter"}));
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());  // no touches while it plays
    // 1.1 of the 1.2 seconds, in steps of 0.1, must leave the transition running. The further 0.1
    // completes it.
    et::advance(1.1, 0.1f);
    EXPECT_EQ(director()->getRunningScene(), transition);
    et::advance(0.1, 0.1f);
    EXPECT_EQ(director()->getRunningScene(), incoming);
    // The old scene exits and is freed before the new one hears that it has entered, so code in
    // that last callback can't count on the old scene still existing.
    EXPECT_EQ(log, (std::vector<std::string>{"old.leaving", "new.enter", "old.exit", "old.freed", "new.entered"}));
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    // One more pass shows that the swap is final and that no leftover request changes the scene
    // again.
    et::runPasses(1);
    EXPECT_EQ(director()->getRunningScene(), incoming);
}

// A transition can run with no outgoing scene. When it is replaced after 0.5 of its 1.2 seconds,
// the scene inside it leaves, exits and is freed without ever logging "entered".
TEST_F(DirectorTest, TransitionAsTheFirstSceneAndCutShort) {
    Scene* first = LoggedScene::create("first", &log);
    director()->replaceScene(TransitionScene::create(TransitionScene::Kind::ZoomFlipVertical, 1.2f, first));
    et::advance(0.5, 0.1f);
    director()->replaceScene(LoggedScene::create("second", &log));
    et::runPasses(1);
    EXPECT_EQ(director()->getRunningScene()->getName(), "second");
    EXPECT_EQ(log, (std::vector<std::string>{"first.enter", "first.leaving", "first.exit", "first.freed",
                                             "second.enter", "second.entered"}));
    // Two seconds are well past the 0.7 that remained, so a timer still alive would have fired and
    // changed the scene by now.
    et::advance(2.0, 0.1f);  // the cut-short transition's timer is gone
    EXPECT_EQ(director()->getRunningScene()->getName(), "second");
}

// Puts one marker into each stage of a single pass: input, timers, actions, posted functions,
// scene change, pool drain. The work is set up in a different order from the one expected, so the
// log reflects the pass and not the order of the calls.
TEST_F(DirectorTest, PassRunsTheStepsInTheFixedOrder) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    et::runPasses(1);
    Layer* layer = Layer::create();
    scene->addChild(layer);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("input");
        // Posted during input, this still runs in the same pass, because posted functions come
        // later. It follows "posted", which was queued before the pass began.
        director()->getScheduler()->performFunctionInEngineThread([&] { log.push_back("posted from input"); });
        // Declines the touch, so no later phase of it can add to the log.
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    // Its destructor is the marker for the drain: the pool holds the only reference, so "drain"
    // appears exactly when the pool lets go.
    struct Freed : Ref {
        std::vector<std::string>* log;
        explicit Freed(std::vector<std::string>* l) : log(l) {}
        ~Freed() override { log->push_back("drain"); }
    };
    // With a delay of 0 the timer fires in the next pass, not inside this call.
    layer->scheduleOnce([&](float) { log.push_back("timer"); }, 0, "t");
    layer->runAction(CallFunc::create([&] { log.push_back("action"); }));
    // A scene requested from a posted function still enters in the same pass, since the change is
    // carried out after posted functions and before the drain.
    director()->getScheduler()->performFunctionInEngineThread([&] {
        log.push_back("posted");
        director()->replaceScene(LoggedScene::create("next", &log));
        (new Freed(&log))->autorelease();
    });
    // Queued only; the listener hears it when the pass reaches its input stage.
    director()->queueTouchEvent(EventTouch::Phase::Began, 0, Vec2(1, 1));
    et::runPasses(1);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "action", "posted", "posted from input",
                                             "next.enter", "next.entered", "drain"}));
}

// The inner mainLoop call must leave no trace: one frame is counted and the clock reads 0.5, with
// nothing added for the 1.0 passed inside.
TEST_F(DirectorTest, APassStartedInsideAPassIsIgnored) {
    int inner = 0;
    director()->getScheduler()->performFunctionInEngineThread([&] {
        director()->mainLoop(1.0f);
        // Posted while posted functions are being run, so it waits for the next pass: inner is 0
        // after the first and 1 after the second. A function that keeps posting itself therefore
        // can't hold up a pass.
        director()->getScheduler()->performFunctionInEngineThread([&] { ++inner; });
    });
    et::runPasses(1, 0.5f);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    EXPECT_DOUBLE_EQ(scope.clock().now(), 0.5);
    EXPECT_EQ(inner, 0);
    et::runPasses(1);
    EXPECT_EQ(inner, 1);
}

// Covers the pattern in which an object gives up its owner's reference inside a callback and then
// goes on using its members.
TEST_F(DirectorTest, ObjectReleasedFromItsOwnPostedFunctionStaysValidForTheCall) {
    struct Job : Ref {
        bool* done;
        explicit Job(bool* d) : done(d) {}
        void run() {
            release();     // the last owned reference; the pool still holds the other
            *done = true;  // so this is still a live object
        }
    };
    bool done = false;
    auto* job = new Job(&done);
    // The count goes from 1 to 2 here, and autorelease leaves it at 2 with one reference owed to
    // the pool. The release in run() brings it to 1, and the drain at the end of the pass to 0.
    job->retain();
    job->autorelease();
    director()->getScheduler()->performFunctionInEngineThread([job] { job->run(); });
    et::runPasses(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(DirectorTest, AnimationAndStatisticsFlags) {
    director()->setAnimationInterval(1.0 / 60);
    // The comparison is at double precision, so an interval narrowed to float on the way would
    // fail it.
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    director()->setDisplayStats(false);
    EXPECT_FALSE(director()->isDisplayStats());
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    director()->startAnimation();
    EXPECT_TRUE(director()->isAnimating());
    director()->setContentScaleFactor(1.0f);
    EXPECT_EQ(director()->getContentScaleFactor(), 1.0f);
}

// One row of the table below. The scale and the visible area are worked out by hand from the frame
// and the design, not read back from the view.
struct ViewCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    float scale;
    Size visible;
    Vec2 origin;
};

TEST(GLViewTest, DesignResolutionPolicies) {
    // Show-all takes the smaller ratio: for 1920 x 1080 that is min(1.690, 1.6875) = 1.6875, and
    // the whole design stays visible. No-border takes the larger: max(2000 / 1136, 1) = 1.761 for
    // the wide frame, so only 640 / 1.761 = 363.52 units of height fit, and the visible part
    // starts at (640 - 363.52) / 2 = 138.24.
    const ViewCase cases[] = {
        {"landscape phone, show all", {1920, 1080}, {1136, 640}, ResolutionPolicy::SHOW_ALL, 1080.0f / 640,
         {1136, 640}, {0, 0}},
        {"portrait phone, show all", {1080, 1920}, {640, 1136}, ResolutionPolicy::SHOW_ALL, 1080.0f / 640,
         {640, 1136}, {0, 0}},
        {"wide frame, no border", {2000, 640}, {1136, 640}, ResolutionPolicy::NO_BORDER, 2000.0f / 1136,
         {1136, 640 * 1136.0f / 2000}, {0, (640 - 640 * 1136.0f / 2000) / 2}},
    };
    for (const ViewCase& c : cases) {
        // Adds the name of the case to a failure message, since the checks in the loop share their
        // lines.
        SCOPED_TRACE(c.name);
        GLView* view = GLView::createWithFrameSize("Tessaly", c.frame);
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_NEAR(view->getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1e-2);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1e-2);
        EXPECT_NEAR(view->getVisibleOrigin().y, c.origin.y, 1e-2);
    }
    // This test has no engine scope and runs no pass, so the pool is emptied by hand.
    AutoreleasePool::getInstance()->clear();
}

TEST_F(DirectorTest, ViewSizesReachTheDirectorAndFramePointsMapToTheDesign) {
    // Takes the place of the view the fixture installed; the director must report the sizes of
    // this one.
    GLView* view = et::installView(Size(1920, 1080), Size(1136, 640));
    EXPECT_EQ(view->getViewName(), "Tessaly");
    EXPECT_EQ(director()->getWinSize(), Size(1136, 640));
    EXPECT_EQ(director()->getVisibleSize(), Size(1136, 640));
    // Show-all on 2000 x 1080 leaves bars at the sides; the frame's top left is the design's top left.
    view->setFrameSize(2000, 1080);
    // The scale is min(2000 / 1136, 1080 / 640) = 1.6875, so the design covers 1917 pixels of
    // width and each bar is (2000 - 1917) / 2 = 41.5 wide.
    Rect port = view->getViewPortRect();
    EXPECT_NEAR(port.origin.x, (2000 - 1136 * 1080.0f / 640) / 2, 1e-3);
    // Frame points count y downwards from the top and engine points upwards from the bottom, so y
    // = 0 in the frame becomes 640 in the design.
    Vec2 p = view->frameToEngine(Vec2(port.origin.x, 0));
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 640, 1e-3);
    view->setFrameSize(1080, 1920);  // turned: the design stays until the app sets it again
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1136, 640));
    EXPECT_EQ(view->getFrameSize(), Size(1080, 1920));
}

// Records the order in which run() and the two background calls reach the overrides.
class RecordingApp : public Application {
public:
    std::vector<std::string> calls;
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        // The fifth value is the depth size, which the test reads back as 16 through the static
        // getter.
        setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 16, 8});
    }
    bool applicationDidFinishLaunching() override {
        calls.push_back("launched");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

// The instance pointer follows the object's lifetime: set once the app is constructed and null
// again when the inner block destroys it. A second run() on the same object asks for the context
// attributes and launches again.
TEST(ApplicationTest, LifecycleAndSecondLaunch) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        RecordingApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_TRUE(app.run());
        EXPECT_EQ(Application::getGLContextAttrs().depthBits, 16);
        app.enterBackground();
        app.enterForeground();
        EXPECT_TRUE(app.run());
        EXPECT_EQ(app.calls,
                  (std::vector<std::string>{"attrs", "launched", "background", "foreground", "attrs", "launched"}));
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(DirectorThreadCheckTest, EngineThreadIsTheOneRunningPasses) {
    et::EngineScope scope;
    EXPECT_TRUE(Director::getInstance()->isEngineThread());
    // Starts as true so that the check fails unless the other thread really stored false. The join
    // comes before the read, which makes that write visible here and keeps the captured variable
    // alive for the thread.
    bool otherIsEngine = true;
    std::thread([&] { otherIsEngine = Director::getInstance()->isEngineThread(); }).join();
    EXPECT_FALSE(otherIsEngine);
}

}  // namespace
