// Log-out from the world's settings through the host's socket module against its in-process devserver: the
// remembered account is cleared, and later runs over the same folder do not sign in by themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRun.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::RanInOrder;

class LogoutRoadTest : public hostrun::RoadTest {};

TEST_F(LogoutRoadTest, TheSettingsLogOutForgetsTheAccountAndNoLaterRunSignsInByItself) {
    ASSERT_NO_FATAL_FAILURE(MakeWritable());
    const HostRun out = Run("HostOnline|", "logout.txt");
    EXPECT_TRUE(RanInOrder(out, {"devserver: sign-in: QR key -> 1 account",
                                 "devserver: sign-in: account 10005 chosen", "stage: scene 100006",
                                 "show: Text name=\"txtGrade\"", "> tap btnCancel",
                                 "online: disconnected", "scene: Scene \"ReAuthenScene\"", "host: quit"}));
    // Emptied, not left with the account.
    const std::string file = Writable() + "/account.save";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(engine::FileUtils::getInstance()->getValueMapFromFile(file).empty());

    // A remembered account would show the start screen once, then sign in by itself: neither run does.
    for (int later = 0; later < 2; ++later) {
        const HostRun run = Run("HostOnline|", "qr-again.txt");
        EXPECT_TRUE(RanInOrder(run, {"online: sign-in started at the start screen",
                                     "scene: Scene \"StartScene\"", "host: quit"}));
        EXPECT_EQ(Joined(run.lines).find("devserver: sign-in:"), std::string::npos) << Joined(run.lines);
    }
}

}  // namespace
