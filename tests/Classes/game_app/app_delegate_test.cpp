/*
 * Runs AppDelegate through a first launch, a repeated launch, a change of frame shape and a trip
 * to the background, then reads the results back from the Director, the view, the file search
 * paths, the spew hook and Game. These are process-wide, so tests first set values a launch would
 * not choose, and a matching result can then only come from the call under test. Game's side is
 * seen through the module installed for the start parameter, whose life cycle and actions land in
 * the journal. Launching replaces the spew hook, which decides whether a test reads the Android
 * log or a SpewCapture, and when that capture may begin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "android/LogSink.h"
#include "GameTestKit.h"
#include "SpewCapture.h"
#include "engine/base/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "util/MySpewFunc.h"
#include "util/ResourceUtil.h"

namespace gametest {
namespace {

using Strings = std::vector<std::string>;

// The size check must come first: with a tail longer than the text the unsigned subtraction would
// wrap, and compare would throw for a position past the end.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class AppDelegateTest : public GameTest {
protected:
    // The base constructor has already reset FMOD by now, so this setting comes after that reset.
    AppDelegateTest() { FMOD::standin::SetVersion(0x11005); }  // every new FMOD system warns: countable
    // The path is global state that the base fixture does not restore, so it is put back here for
    // the next test.
    ~AppDelegateTest() override { ResourceUtil::setFileNamePath(""); }

    // Launching installs the log hook, so what follows it is read from the Android log.
    static int FmodStarts(const android::LogSink::Capture& log) {
        int starts = 0;
        for (const android::LogLine& line : log.lines()) {
            // The comparison adds 0 or 1, so a line counts once however often it holds the text.
            starts += line.text.find("FMOD lib version") != std::string::npos;
        }
        return starts;
    }

    engine::Director* director = engine::Director::getInstance();
};

TEST_F(AppDelegateTest, AsksForEightBitColourDepthSixteenAndStencilEight) {
    AppDelegate app;
    app.initGLContextAttrs();
    const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 16);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(AppDelegateTest, FirstLaunchSetsUpTheViewResourcesLogHookGameAndSound) {
    Install("RozOdor");
    // The first field matches the row installed above, which is how the launch ends up creating
    // that FakeState.
    game().SetStartParam("RozOdor|1|a|b|2");
    // A path present beforehand shows whether the launch appends or replaces; it reads back with a
    // trailing slash.
    engine::FileUtils::getInstance()->setSearchPaths({"/already/there"});
    director->setDisplayStats(true);
    director->setAnimationInterval(0.5);
    android::LogSink::Capture log;

    AppDelegate app;
    // With no view beforehand, the one found after run() must have been made by the launch.
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_TRUE(app.run());
    EXPECT_TRUE(app.IsLaunched());

    engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Tessaly");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(view->getDesignResolutionSize().width, 1136);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);

    EXPECT_EQ(ResourceUtil::getFileNamePath(), "res/");
    EXPECT_EQ(game().GetDeviceKind(), Game::kDevicePhone);
    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Fatal on purpose, since the indexing below needs all three entries.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "/already/there/") << "appended after the engine's own";
    EXPECT_TRUE(EndsWith(paths[1], "/res/")) << paths[1];
    EXPECT_TRUE(EndsWith(paths[2], "/res/avatar/")) << paths[2];

    EXPECT_EQ(GetSpewOutputFunc(), &MySpewFunc);
    ASSERT_NE(made, nullptr) << "Game started with the start parameter";
    EXPECT_EQ(game().GetGameState(), made);
    EXPECT_EQ(FmodStarts(log), 1);
}

TEST_F(AppDelegateTest, AViewTheHostMadeIsKept) {
    // The 100x100 design size differs from the expected 1136x640, so keeping the view must not
    // mean skipping its resolution.
    engine::GLView* mine = engine::testing::installView({1280, 720}, {100, 100});
    AppDelegate app;
    app.run();
    EXPECT_EQ(director->getOpenGLView(), mine);
    EXPECT_EQ(mine->getDesignResolutionSize().width, 1136);
    EXPECT_EQ(mine->getDesignResolutionSize().height, 640);
}

// Only a frame taller than it is wide gets the portrait design: 768x1024 gives 640x1136, while the
// square 1000x1000 stays with 1136x640.
TEST_F(AppDelegateTest, TheDesignResolutionFollowsTheFramesShape) {
    struct Case {
        engine::Size frame;
        engine::Size design;
    } cases[] = {
        {{1920, 1080}, {1136, 640}},
        {{1080, 1920}, {640, 1136}},
        {{1136, 640}, {1136, 640}},
        {{768, 1024}, {640, 1136}},
        {{1000, 1000}, {1136, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        engine::testing::installView(c.frame, {1, 1});
        director->setContentScaleFactor(3.0f);
        // A fresh capture for each case, so exactly one message is expected every time.
        testsupport::SpewCapture spew;
        AppDelegate app;
        app.SetResolution();
        engine::GLView* view = director->getOpenGLView();
        EXPECT_EQ(view->getDesignResolutionSize().width, c.design.width);
        EXPECT_EQ(view->getDesignResolutionSize().height, c.design.height);
        EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
        const std::string logged = "frame size : " + std::to_string(static_cast<int>(c.frame.width)) + ", " +
                                   std::to_string(static_cast<int>(c.frame.height)) + "\n";
        EXPECT_EQ(spew.Texts(SPEW_MESSAGE), Strings{logged});
    }
}

TEST_F(AppDelegateTest, ASecondLaunchReportOnlyReappliesTheResolution) {
    Install("RozOdor");
    game().SetStartParam("RozOdor|1|a|b|2");
    android::LogSink::Capture log;
    AppDelegate app;
    app.run();
    FakeState* first = made;
    ResourceUtil::setFileNamePath("elsewhere/");
    director->setAnimationInterval(0.25);
    testsupport::SpewCapture spew;  // a second report must not put the hook back
    // Taken after the first launch, so paths added twice would show as a larger count.
    const std::size_t searchPaths = engine::FileUtils::getInstance()->getSearchPaths().size();

    // Turning the frame to portrait gives the second report a visible effect, as the design size
    // has to become 640x1136.
    director->getOpenGLView()->setFrameSize(1080, 1920);
    EXPECT_TRUE(app.run());
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize().width, 640);
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize().height, 1136);
    EXPECT_EQ(made, first) << "no second Game::Start";
    // A restarted module would have left further entries, such as a second OnInit.
    EXPECT_EQ(journal, Strings{"RozOdor.OnInit"});
    EXPECT_EQ(FmodStarts(log), 1) << "no second sound start";
    EXPECT_EQ(ResourceUtil::getFileNamePath(), "elsewhere/");
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    EXPECT_NE(GetSpewOutputFunc(), &MySpewFunc);
    EXPECT_EQ(spew.Texts(SPEW_MESSAGE), Strings{"frame size : 1080, 1920\n"});
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().size(), searchPaths);
}

TEST_F(AppDelegateTest, BackgroundStopsTheAnimationAndTellsGame) {
    Install("Velta");
    game().SetStartParam("Velta");
    AppDelegate app;
    app.run();
    // Begun after run(), because the launch installs its own hook and would displace an earlier
    // capture.
    testsupport::SpewCapture spew;
    app.enterBackground();
    EXPECT_FALSE(director->isAnimating());
    // A plain FakeState is no IForegroundHandler, so the change reaches it as an action string.
    EXPECT_EQ(journal.back(), "Velta.OnAction(OnEnterBackground)");
    app.enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(journal.back(), "Velta.OnAction(OnEnterForeground)");
    const Strings messages = spew.Texts(SPEW_MESSAGE);
    // Guards front() below, which is undefined on an empty vector.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.front(), "applicationDidEnterBackground\n");
    // Searched for anywhere, as other messages may come between the two.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "applicationWillEnterForeground\n"), messages.end());
}

}  // namespace
}  // namespace gametest
