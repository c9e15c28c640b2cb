/*
 * Calls the natives from a second thread and checks how they meet the engine thread. Calls that
 * reach a state, a URL or a waiting requester must wait for the next engine pass and then run
 * there in the order made, while the token and start parameter setters may overlap with reads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "GameTestKit.h"
#include "SpewCapture.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "natives/HostNatives.h"
#include "util/QRCodeUtil.h"

namespace gametest {
namespace {

using Strings = std::vector<std::string>;

// Also notes the thread that delivered the result, to compare it with the engine's.
class QRWaiter : public QRCodeUtil::IDelegate {
public:
    void OnComplete(const std::string& result) override {
        results.push_back(result);
        thread = std::this_thread::get_id();
    }
    Strings results;
    std::thread::id thread;
};

class HostNativesThreadTest : public GameTest {
protected:
    ~HostNativesThreadTest() override {
        TolvaneUrl.clear();
        QRCodeUtil::RemoveDelegate(QRCodeUtil::GetDelegate());
    }
};

TEST_F(HostNativesThreadTest, NativesThatReachStatesRunOnTheEngineThreadInTheOrderCalled) {
    Install("Velta");
    Install("Tolvane");
    engine::testing::installView({1920, 1080}, {1, 1});
    game().SetStartParam("Velta");
    AppDelegate app;
    app.run();
    java.record(GetHostActivityClass(), "openScanQRCodeActivity", "()V");
    QRWaiter waiter;
    QRCodeUtil::StartCameraCapture(&waiter);

    std::thread host([] {
        setStateStop();
        nativeAPIReturn("qvd_url_root", "http://reading.test/");
        nativeChangeState("Tolvane|1|2|3|4|5", "portrait");
        nativeScanQRCodeActivityClosed("QR");
    });
    // Joining first means that all four calls have been made, so the empty results below show
    // deferral and not a slow thread.
    host.join();
    EXPECT_EQ(journal, Strings{"Velta.OnInit"}) << "nothing reaches a state off the engine thread";
    EXPECT_TRUE(TolvaneUrl.empty());
    EXPECT_TRUE(waiter.results.empty());
    // After the pass made points to Tolvane. Velta has been shut down by then but not destroyed,
    // so its actionThread can still be read.
    FakeState* velta = made;

    engine::testing::runPasses(1);
    EXPECT_EQ(journal, (Strings{"Velta.OnInit", "Velta.OnAction(OnEnterBackground)", "Velta.OnShutdown",
                                "Tolvane.OnInit"}));
    EXPECT_EQ(velta->actionThread, std::this_thread::get_id());
    EXPECT_EQ(TolvaneUrl, "http://reading.test/");
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize().width, 640);
    EXPECT_EQ(waiter.results, Strings{"QR"});
    EXPECT_EQ(waiter.thread, std::this_thread::get_id());
}

TEST_F(HostNativesThreadTest, TheHostSetsTextsWhileTheEngineReadsThem) {
    const Strings tokens = {"token-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "token-bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"};
    testsupport::SpewCapture quiet;
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int i = 0; i < 2000; ++i) {
            nativeSetLoginToken(tokens[i % 2]);
            nativeOnRegisterPushSuccess(tokens[(i + 1) % 2]);
            nativeSetInitParam(tokens[i % 2]);
        }
        done = true;
    });
    int reads = 0;
    // The second condition guarantees at least one read even if the host thread finishes first.
    while (!done || reads == 0) {
        for (const std::string& text : {game().GetLoginToken(), game().GetPushToken(), game().GetStartParam()}) {
            EXPECT_TRUE(text.empty() || text == tokens[0] || text == tokens[1]) << text;
        }
        ++reads;
    }
    host.join();
    // The last round has i = 1999: the login token gets tokens[1999 % 2], which is tokens[1], and
    // the push token gets tokens[2000 % 2], which is tokens[0].
    EXPECT_EQ(game().GetLoginToken(), tokens[1]);
    EXPECT_EQ(game().GetPushToken(), tokens[0]);
}

}  // namespace
}  // namespace gametest
