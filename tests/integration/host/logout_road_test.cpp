// Log-out from the world's settings through the host's socket module against its in-process devserver: the
// remembered account is cleared, and later runs over the same folder do not sign in by themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRun.h"
#include "TestPaths.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::MissingInOrder;
using hostrun::RunHost;

std::string HostScript(const std::string& name) { return testsupport::SourcePath("tools/host/scripts/" + name); }

TEST(LogoutRoadTest, TheSettingsLogOutForgetsTheAccountAndNoLaterRunSignsInByItself) {
    engine::testing::TempDir scratch;
    const std::string folder = scratch.file("writable");
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    auto runIn = [&](const char* script) {
        return RunHost({"--param", "HostOnline|", "--writable", folder, "--script", HostScript(script)}, scratch);
    };
    const HostRun out = runIn("logout.txt");
    EXPECT_EQ(out.status, 0) << Joined(out.lines) << out.errors;
    EXPECT_EQ(MissingInOrder(out.lines, {"devserver: sign-in: QR key -> 1 account",
                                         "devserver: sign-in: account 10005 chosen", "stage: scene 100006",
                                         "show: Text name=\"txtGrade\"", "> tap btnCancel",
                                         "online: disconnected", "scene: Scene \"ReAuthenScene\"", "host: quit"}),
              "")
        << Joined(out.lines);
    // Emptied, not left with the account.
    const std::string file = folder + "/account.save";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(engine::FileUtils::getInstance()->getValueMapFromFile(file).empty());

    // A remembered account would show the start screen once, then sign in by itself: neither run does.
    for (int later = 0; later < 2; ++later) {
        const HostRun run = runIn("qr-again.txt");
        EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
        EXPECT_EQ(MissingInOrder(run.lines, {"online: sign-in started at the start screen",
                                             "scene: Scene \"StartScene\"", "host: quit"}),
                  "")
            << Joined(run.lines);
        EXPECT_EQ(Joined(run.lines).find("devserver: sign-in:"), std::string::npos) << Joined(run.lines);
    }
}

}  // namespace
