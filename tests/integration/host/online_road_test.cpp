// The sign-in road through the host's socket module against its in-process devserver: each script's printed
// lines in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRun.h"

namespace {

using hostrun::Count;
using hostrun::HostRun;
using hostrun::Joined;
using hostrun::LastDump;
using hostrun::Lines;
using hostrun::RanInOrder;
using hostrun::RunHost;

// One row of kRoads. Rows are filled by position, so a field added or moved here has to be added
// or moved in each row too.
struct Road {
    const char* name;
    const char* param;
    const char* settings;  // "" for none
    const char* script;
    Lines expected;
    // Handed to RanInOrder with the expected lines; 0 in all four rows.
    int status;
};

// What the servers are told and what the host prints never holds a password, a code or a token.
void ExpectNothingSecret(const HostRun& run) {
    for (const std::string& line : run.lines) {
        // With a start position of 0, rfind can only match at the front of the line, so this is a
        // "begins with" test.
        if (line.rfind("> ", 0) == 0) {
            continue;  // the script's own lines, echoed
        }
        // Keep this list in step with the scripts and settings: a new password, code or token is
        // not checked until it is added. The match is by substring and one entry is an ordinary
        // English word, so a harmless message containing that word fails as well.
        for (const char* secret : {"pupil456", "newpass1", "wrong", "246810", "TSLY-DEV-LOGIN-TOKEN", "HJY-DEV-QRKEY"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

// WithParamInterface adds GetParam() to a fixture that already brings its own test base.
class OnlineRoadTest : public hostrun::RoadTest, public ::testing::WithParamInterface<Road> {};

TEST_P(OnlineRoadTest, RunsToItsEnd) {
    const Road& road = GetParam();
    // Builds the host's arguments itself and calls RunHost, since the Run used by the other tests
    // is given only a parameter and a script, with no place for a settings file.
    std::vector<std::string> args = {"--param", road.param, "--script", hostrun::HostScript(road.script)};
    // Tests the first character, so "" adds no option. A null pointer would be dereferenced here,
    // which is why rows without settings hold "". Only the Token row passes a file.
    if (*road.settings) {
        args.push_back("--settings");
        args.push_back(hostrun::HostScript(road.settings));
    }
    const HostRun run = RunHost(args, scratch);
    EXPECT_TRUE(RanInOrder(run, road.expected, road.status));
    ExpectNothingSecret(run);
}

// What follows the bar in the parameter picks the road: "HostOnline|" starts at the start screen,
// while "HostOnline|10003" signs in user 10003 by itself through AutoAuthenScene. SignIn lists the
// configuration request twice because the refused password drops the connection and the second try
// needs a new one.
const Road kRoads[] = {
    {"SignIn",
     "HostOnline|",
     "",
     "signin.txt",
     {"host: start parameter \"HostOnline|\"", "online: fetching the configuration", "http: GET /mobile_loading.php 200",
      "online: connected", "online: sign-in started at the start screen", "scene: Scene \"StartScene\"",
      "scene: Scene \"AuthenScene\"", "devserver: sign-in: name 138****8000 -> refused",
      "online: connection dropped (RemoveNetwork)", "notice: 账号或密码错误",
      // The right password: a new connection, handed to the sign-in that waits for it.
      "http: GET /mobile_loading.php 200", "online: connected", "online: the connection goes to the waiting sign-in",
      "devserver: sign-in: name 138****8000 -> 2 accounts", "scene: Scene \"UserListScene\"",
      "devserver: sign-in: account 10002 chosen", "devserver: sign-in: account 10002 has 0 roles",
      "devserver: sign-in: role of account 10002 gender 1 created", "devserver: sign-in: account 10002 has 1 role",
      "devserver: sign-in: role 0 of account 10002 selected", "online: role chosen", "online: world list asked for",
      "host: quit"},
     0},
    {"Register",
     "HostOnline|",
     "",
     "register.txt",
     {"scene: Scene \"StartScene\"", "scene: Scene \"VerifyScene\"",
      "devserver: event-service: RegisterSendSms 137****7000 -> 1",
      "devserver: event-service: RegisterCheckRandCode 137****7000 -> 1", "scene: Scene \"SetPasswordScene\"",
      "devserver: event-service: RegisterUser 137****7000 -> 1", "scene: Scene \"AutoAuthenScene\"",
      "devserver: sign-in: name 137****7000 -> 1 account", "devserver: sign-in: account 30001 chosen",
      "devserver: sign-in: role of account 30001 gender 1 created", "devserver: sign-in: role 0 of account 30001 selected",
      "online: role chosen", "online: world list asked for", "host: quit"},
     0},
    {"Token",
     "HostOnline|",
     "token.settings",
     "token.txt",
     {"scene: Scene \"StartScene\"", "devserver: sign-in: login token -> account 10004",
      "devserver: sign-in: role 0 of account 10004 selected", "online: role chosen", "online: world list asked for",
      "host: quit"},
     0},
    {"LaunchId",
     "HostOnline|10003",
     "",
     "launchid.txt",
     {"host: start parameter \"HostOnline|10003\"", "online: connected", "online: sign-in started for user 10003",
      "scene: Scene \"AutoAuthenScene\"", "devserver: sign-in: user id 10003 -> account 10003",
      "devserver: sign-in: role 0 of account 10003 selected", "online: role chosen", "online: world list asked for",
      "host: quit"},
     0},
};

// The row's name becomes the end of the test's name, as in
// Scripts/OnlineRoadTest.RunsToItsEnd/SignIn. GoogleTest therefore needs the names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, OnlineRoadTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

class OnlineRunTest : public hostrun::RoadTest {};

// Connections 1 and 2 are dropped and the session is resumed on 2 and then 3. The sign-in
// elsewhere is told apart by its code, 1 where a plain loss has -1, and it ends with the activity
// closed instead of another resume.
TEST_F(OnlineRunTest, LostTwiceThenSignedInElsewhere) {
    const HostRun run = Run("HostOnline|10003", "lost.txt");
    EXPECT_TRUE(RanInOrder(run,
                           {"online: world list asked for", "devserver: dropping connection 1 of session 1",
                            "online: disconnected, code -1",
                            "dialog: \"\" \"连接失败，正在检查您的网络状况请稍等！\" buttons \"好\" \"\"",
                            "host call: getReachableStatus()", "devserver: connection 2 resumed session 1",
                            // Lost in the background: the dialog comes on the return; the session resumes again.
                            "> background", "devserver: dropping connection 2 of session 1", "> foreground",
                            "dialog: \"\" \"连接失败，正在检查您的网络状况请稍等！\"",
                            "devserver: connection 3 resumed session 1",
                            "devserver: signed in elsewhere: notice to connection 3", "online: disconnected, code 1",
                            "dialog: \"\" \"你的账号已经在别的手机上登录了，请检查你的账号再重新登录\" buttons \"好\" \"\"",
                            "host call: closeActivity(0)", "host: the activity is closed, code 0"}));
    // A resumed session is no new sign-in.
    size_t signIns = 0;
    // The line count stands for "not found". Without a "> background" line the ASSERT_LT below
    // fails, as no index is larger, and the loop after it can never run past the end.
    size_t background = run.lines.size();
    size_t foreground = run.lines.size();
    for (size_t i = 0; i < run.lines.size(); ++i) {
        // The comparison adds 1 for a matching line and 0 for any other.
        signIns += run.lines[i].find("online: sign-in started") != std::string::npos;
        if (run.lines[i] == "> background") background = i;
        if (run.lines[i] == "> foreground") foreground = i;
    }
    EXPECT_EQ(signIns, 1u);
    ASSERT_LT(background, foreground) << Joined(run.lines);
    // The second connection is dropped inside this range, so a dialog raised while the host is in
    // the background would be caught here.
    for (size_t i = background; i < foreground; ++i) {
        EXPECT_EQ(run.lines[i].find("dialog:"), std::string::npos) << run.lines[i];
    }
}

// The three runs share one writable folder and their order matters, as each finds what the one
// before left there. The second and third use the same script, so only the saved state can make
// them differ.
TEST_F(OnlineRunTest, AQrSignInIsRememberedThenTheStartScreenThenASignInByItself) {
    // A fatal failure inside a helper returns from the helper alone; this wrapper ends the test
    // too, before a run without its folder.
    ASSERT_NO_FATAL_FAILURE(MakeWritable());
    const HostRun first = Run("HostOnline|", "qr.txt");
    EXPECT_TRUE(RanInOrder(first, {"scene: Scene \"AuthenScene\"", "scene: Scene \"HeUsersScene\"",
                                   "scene: Scene \"ScanningScene\"", "> scan ...",
                                   "devserver: sign-in: QR key -> 1 account",
                                   "devserver: sign-in: account 10005 chosen", "online: role chosen",
                                   "online: world list asked for"}));
    // The host's scanner was asked for the code (its line comes with the host's next look, in any order with
    // the server's).
    EXPECT_NE(Joined(first.lines).find("host call: openScanQRCodeActivity()"), std::string::npos);
    ExpectNothingSecret(first);

    // Remembered, but not yet signing in by itself: the start screen.
    const HostRun second = Run("HostOnline|", "qr-again.txt");
    EXPECT_TRUE(RanInOrder(second, {"online: sign-in started at the start screen", "scene: Scene \"StartScene\"",
                                    "host: quit"}));
    // An ordered list cannot prove absence, so the joined output is searched for the prefix shared
    // by the devserver's sign-in records.
    EXPECT_EQ(Joined(second.lines).find("devserver: sign-in:"), std::string::npos) << Joined(second.lines);

    const HostRun third = Run("HostOnline|", "qr-again.txt");
    // This time the server sees user id 10005 and no QR key, which shows that the account came
    // from the folder and not from a new scan.
    EXPECT_TRUE(RanInOrder(third, {"online: sign-in started at the start screen", "scene: Scene \"AutoAuthenScene\"",
                                   "devserver: sign-in: user id 10005 -> account 10005",
                                   "online: role chosen", "online: world list asked for", "host: quit"}));
}

TEST_F(OnlineRunTest, OverlaysTheExchangeWindowClosesAndTheNoticeGetsThePlayersName) {
    const HostRun run = Run("HostOnline|10003", "overlays.txt");
    EXPECT_TRUE(RanInOrder(run,
                           {"online: world list asked for", "window: exchange",
                            "show: Layer name=\"ExchangeUI\" tag=-1 visible=yes", "dump:", "window: marquee",
                            "show: Label name=\"\" tag=-1 visible=yes text=\"恭喜[10001]在学习广场获得了初次答题！\"",
                            "show: Label name=\"\" tag=-1 visible=yes text=\"恭喜王小明在学习广场获得了初次答题！\"",
                            "dump:", "host: quit"}));
    // The host prints this when a script names something that is not on the screen, so a count of
    // 0 means each step found its target.
    EXPECT_EQ(Count(run.lines, "host: nothing matches"), 0u) << Joined(run.lines);
    // The window is gone after its close button; the notice runs in the scene with the name.
    const std::string all = Joined(run.lines);
    const size_t closed = all.find("> tap btnClose");
    // Must stop the test: a search starting at npos finds nothing, so the check below would pass
    // without the tap ever having happened.
    ASSERT_NE(closed, std::string::npos);
    // Searches from the tap onwards, because the window's name is expected earlier, when it opens.
    EXPECT_EQ(all.find("ExchangeUI", closed), std::string::npos) << all;
    const Lines dump = LastDump(run.lines);
    ASSERT_FALSE(dump.empty());
    // The whole line is compared, with its four leading spaces, so the notice must be the dump's
    // last entry at that depth and already carry the name in place of [10001].
    EXPECT_EQ(dump.back(), "    Label name=\"\" tag=-1 visible=yes text=\"恭喜王小明在学习广场获得了初次答题！\"");
}

TEST_F(OnlineRunTest, ChatAVoiceGoesOutAndComesBackAnEmoticonFollowsASlidOffVoiceStaysHome) {
    const HostRun run = Run("HostOnline|10003", "chat.txt");
    EXPECT_TRUE(RanInOrder(run, {"online: world list asked for", "window: chat", "host call: startVoiceListening()",
                                 "devserver: world voice from 10003", "show: Label name=\"text\" tag=-1 visible=yes text=\"你好\"",
                                 "> tap horn", "sound: ", "> tap chat/#103/#103/#3",
                                 "devserver: world voice from 10003", "> hold-out chat/#103/#100/#101",
                                 "host call: startVoiceListening()", "host call: stopVoiceListening()",
                                 "dump:", "host: quit"}));
    EXPECT_EQ(Count(run.lines, "host: nothing matches"), 0u) << Joined(run.lines);
    // The horn plays the recording the window wrote into the writable folder.
    bool played = false;
    for (const std::string& line : run.lines) {
        // The folder in front of the file name depends on the run, so only the start and the nine
        // characters of "/chat.mp3" are compared. The size test keeps size() - 9 from wrapping
        // round on a short line.
        played |= line.rfind("sound: ", 0) == 0 && line.size() > 9 && line.compare(line.size() - 9, 9, "/chat.mp3") == 0;
    }
    EXPECT_TRUE(played) << Joined(run.lines);
    // The voice slid off was never sent: two messages in all, the voice and the emoticon.
    EXPECT_EQ(Count(run.lines, "devserver: world voice from 10003"), 2u);
    // The final dump must show the voice's text and the emoticon both visible, and the emoticon
    // panel hidden again after the choice.
    const std::string dump = Joined(LastDump(run.lines));
    EXPECT_NE(dump.find("Label name=\"text\" tag=-1 visible=yes text=\"你好\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("Sprite name=\"emot\" tag=-1 visible=yes"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Panel name=\"emotPanel\" tag=103 visible=no"), std::string::npos) << dump;
}

}  // namespace
