/*
 * Tests the server-corrected clock, the countdown that reads it, and the stack of image search
 * paths. Time comes from the engine's test clock, which the tests advance or set themselves, so
 * the seconds expected are exact. The correction and the search path stack are static state, and
 * the two fixtures undo them after each test so that the next starts clean.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "base/NiPointer.h"
#include "util/CountDownTimer.h"
#include "util/ResourceUtil.h"
#include "util/TimeUtil.h"

namespace {

using engine::testing::EngineScope;

class TimeUtilTest : public ::testing::Test {
protected:
    // The correction would otherwise stay on and shift GetUnixTime in the next test.
    void TearDown() override { TimeUtil::ClearBenchmark(); }
    EngineScope engine_;
};

TEST_F(TimeUtilTest, ServerCorrectedClock) {
    const long device = static_cast<long>(engine::Clock::kDefaultWallStart);
    EXPECT_EQ(TimeUtil::getTime(), device);
    EXPECT_EQ(TimeUtil::GetUnixTime(), device);  // no benchmark yet

    TimeUtil::SetBenchmarkTime(device + 3600);
    EXPECT_EQ(TimeUtil::GetUnixTime(), device + 3600);
    engine::testing::advance(10.0, 0.5f);
    EXPECT_EQ(TimeUtil::getTime(), device + 10);
    // The benchmark is kept as a difference to the device clock, here 3600, so the corrected time
    // moves on with the device: 10 + 3600 = 3610.
    EXPECT_EQ(TimeUtil::GetUnixTime(), device + 3610);

    // A later benchmark replaces the earlier one.
    TimeUtil::SetBenchmarkTime(device - 100);
    EXPECT_EQ(TimeUtil::GetUnixTime(), device - 100);
    engine::testing::advance(5.0, 0.5f);
    EXPECT_EQ(TimeUtil::GetUnixTime(), device - 95);

    // The device clock set back keeps the correction.
    engine_.clock().setWallTime(static_cast<double>(device));
    // The last benchmark was set with the device at +10, so the correction is -100 - 10 = -110,
    // and it now applies to the device time just restored.
    EXPECT_EQ(TimeUtil::GetUnixTime(), device - 110);
}

// Records what a countdown reports.
class Listener : public engine::Ref {
public:
    // Tests cast this to SEL_CountDownLeft, a cast that works because Listener derives from
    // engine::Ref.
    void OnLeft(int left) { heard.push_back(left); }
    std::vector<int> heard;
};

// Feeds the timer from the engine's own per-pass update, as its owners do.
void Drive(CountDownTimer* timer, double seconds) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The scheduled function holds a bare pointer to the timer, so it has to be unscheduled below
    // before the caller lets the timer go.
    scheduler->scheduleUpdate(timer, [timer](float dt) { timer->Update(dt); }, false);
    // Quarter-second steps update the timer several times within each second, which is what puts
    // the once-per-second rule to the test.
    engine::testing::advance(seconds, 0.25f);
    scheduler->unscheduleUpdate(timer);
}

TEST_F(TimeUtilTest, CountDownReportsOncePerSecondAndLastZero) {
    Listener* listener = new Listener();
    NiPointer<CountDownTimer> timer =
        new CountDownTimer(TimeUtil::GetUnixTime() + 3, listener, static_cast<SEL_CountDownLeft>(&Listener::OnLeft));
    timer->Update(0.0f);  // the first update reports at once
    EXPECT_EQ(listener->heard, (std::vector<int>{3}));
    Drive(timer, 6.0);
    // The drive runs well past the end, and the further updates add no second zero.
    EXPECT_EQ(listener->heard, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_TRUE(timer->IsDone());
    // Balances the reference that new gave. It comes last because heard is read from the object
    // until then.
    listener->release();
}

TEST_F(TimeUtilTest, CountDownFollowsTheServerCorrectedClock) {
    Listener* listener = new Listener();
    const long end = TimeUtil::GetUnixTime() + 5;
    NiPointer<CountDownTimer> timer =
        new CountDownTimer(end, listener, static_cast<SEL_CountDownLeft>(&Listener::OnLeft));
    TimeUtil::SetBenchmarkTime(end - 2);  // the server says only 2 s are left
    Drive(timer, 4.0);
    // The time left is worked out from the corrected clock at each update and not counted down
    // from the first 5, so 5, 4 and 3 are never reported.
    EXPECT_EQ(listener->heard, (std::vector<int>{2, 1, 0}));
    listener->release();
}

TEST_F(TimeUtilTest, CountDownPastItsEndReportsZeroOnce) {
    Listener* listener = new Listener();
    NiPointer<CountDownTimer> timer =
        new CountDownTimer(TimeUtil::GetUnixTime() - 10, listener, static_cast<SEL_CountDownLeft>(&Listener::OnLeft));
    Drive(timer, 3.0);
    // An end 10 s in the past is reported as 0 and not as -10.
    EXPECT_EQ(listener->heard, (std::vector<int>{0}));
    listener->release();
}

TEST_F(TimeUtilTest, CountDownWithoutTargetOnlyCounts) {
    // Without a target and function nobody is called, but the timer still comes to its end.
    NiPointer<CountDownTimer> timer = new CountDownTimer(TimeUtil::GetUnixTime() + 1, nullptr, nullptr);
    Drive(timer, 2.0);
    EXPECT_TRUE(timer->IsDone());
}

class ResourceUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        files_ = engine::FileUtils::getInstance();
        files_->setDefaultResourceRootPath(engine_.writablePath());
        files_->setSearchPaths({"res", "res/avatar"});
        ResourceUtil::setFileNamePath("res/");
    }
    // A test that stops at a failed ASSERT can leave folders pushed; popping until none is left
    // brings the search paths back.
    void TearDown() override {
        while (ResourceUtil::GetPushedCount() > 0) ResourceUtil::PopImageSearchPath();
        ResourceUtil::setFileNamePath("");
    }
    EngineScope engine_;
    engine::FileUtils* files_ = nullptr;
};

TEST_F(ResourceUtilTest, PushAppendsTheFolderLastAndPopsRestore) {
    const std::vector<std::string> before = files_->getSearchPaths();
    ResourceUtil::PuseImageSearchPath("a");
    std::vector<std::string> withA = files_->getSearchPaths();
    // Has to hold before the comparison with std::equal below, which reads as many entries of
    // withA as before has.
    ASSERT_EQ(withA.size(), before.size() + 1);
    EXPECT_EQ(withA.back(), engine_.writablePath() + "res/a/");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), withA.begin()));

    ResourceUtil::PuseImageSearchPath("b");
    std::vector<std::string> withB = files_->getSearchPaths();
    ASSERT_EQ(withB.size(), before.size() + 2);
    // The second folder is also taken from the base "res/", not from inside the folder pushed
    // before it.
    EXPECT_EQ(withB.back(), engine_.writablePath() + "res/b/");

    ResourceUtil::PopImageSearchPath();
    EXPECT_EQ(files_->getSearchPaths(), withA);
    ResourceUtil::PopImageSearchPath();
    EXPECT_EQ(files_->getSearchPaths(), before);
    ResourceUtil::PopImageSearchPath();  // nothing saved: nothing changes
    EXPECT_EQ(files_->getSearchPaths(), before);
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
}

TEST_F(ResourceUtilTest, AFileInAnEarlierPathStillWins) {
    const std::string root = engine_.writablePath();
    engine::FileUtils::getInstance()->createDirectory(root + "res/sound");
    engine::FileUtils::getInstance()->writeStringToFile("general", root + "res/icon.csb.json");
    // The same file name in both folders, so the path returned tells which of them was searched
    // first.
    engine::FileUtils::getInstance()->writeStringToFile("sound", root + "res/sound/icon.csb.json");
    engine::FileUtils::getInstance()->writeStringToFile("only", root + "res/sound/only.json");

    ResourceUtil::PuseImageSearchPath("sound");
    EXPECT_EQ(files_->fullPathForFilename("icon.csb.json"), root + "res/icon.csb.json");
    EXPECT_EQ(files_->fullPathForFilename("only.json"), root + "res/sound/only.json");
    ResourceUtil::PopImageSearchPath();
    // Not found gives an empty string. The successful lookup just before must not be remembered
    // past the pop.
    EXPECT_EQ(files_->fullPathForFilename("only.json"), "");
}

}  // namespace
