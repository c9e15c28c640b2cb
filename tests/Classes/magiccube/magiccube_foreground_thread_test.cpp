// The host calls the background and foreground natives on its own thread: the magic-cube module's absence
// rule (the notice, the close, the dialog) runs on the engine thread, between passes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MagicCubeModuleKit.h"
#include "natives/HostNatives.h"

namespace {

using namespace cubetest;

class CubeForegroundThreadTest : public CubeModuleFixture {
protected:
    // Calls the native on another thread while the engine keeps running passes.
    static void CallFromHost(void (*native)()) {
        std::atomic<bool> done{false};
        std::thread host([&done, native] {
            native();
            done = true;
        });
        while (!done) {
            engine::testing::runPasses(1);
        }
        host.join();
        engine::testing::runPasses(1);
    }
};

TEST_F(CubeForegroundThreadTest, AnAbsenceReportedFromTheHostsThreadIsHandledOnTheEngineThread) {
    ASSERT_NE(Open(), nullptr);
    Connect();
    CallFromHost(&setStateStop);
    EXPECT_FALSE(module->IsForeground());
    Clock().advance(6.0);
    CallFromHost(&setStateStart);
    EXPECT_TRUE(module->IsForeground());
    EXPECT_EQ(SentWith(network::opcode::kAbsenceNotice).size(), 1u);
    EXPECT_FALSE(module->GetNetworkManager()->IsConnected());
    EXPECT_EQ(Messages(), Strings{kLostText});
}

}  // namespace
