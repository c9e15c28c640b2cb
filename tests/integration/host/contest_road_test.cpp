// The quiz contest through tessaly-host against its in-process devserver: each script's printed lines in
// order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"
#include "TestPaths.h"
#include "engine/testing/TestKit.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::MissingInOrder;
using hostrun::RunHost;

std::string HostScript(const std::string& name) { return testsupport::SourcePath("tools/host/scripts/" + name); }

std::string Launch(const char* userId) {
    return std::string("VevIzOdIzIdi|") + userId + "|${devserver}avatar/" + userId + ".png|测试同学|6";
}

class ContestRoadTest : public ::testing::Test {
protected:
    engine::testing::TempDir scratch;
};

TEST_F(ContestRoadTest, FromTheLaunchThroughATableToItsResultsThenStraightToTheLobby) {
    const std::string folder = scratch.file("writable");
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const HostRun first =
        RunHost({"--param", Launch("10001"), "--writable", folder, "--script", HostScript("contest.txt")}, scratch);
    EXPECT_EQ(first.status, 0) << Joined(first.lines) << first.errors;
    EXPECT_EQ(MissingInOrder(first.lines,
                             {"host: start parameter \"VevIzOdIzIdi|10001|http://127.0.0.1:", "scene: Scene \"ExamineLoadingUI\"",
                              "devserver: sign-in: user id 10001 -> account 10001",
                              "devserver: sign-in: role 0 of account 10001 selected",
                              "scene: Scene \"SelectGradeSubject\"", "show: Node name=\"kemu\" tag=-1 visible=yes",
                              "show: Node name=\"nianji\" tag=-1 visible=yes", "devserver: contest: players of room 601",
                              "devserver: own rank 301 of 10001", "devserver: contest: players of room 607",
                              "scene: Scene \"Lobby\"", "text=\"1/3\"", "text=\"2/3\"",
                              "devserver: rank list 304 from 0", "devserver: names of 1 site ids",
                              "> wait-text paihang/Text_1 陈静",
                              "devserver: event-service: GetUserCanPlayGameCount 10001 category 1 -> 3",
                              "devserver: contest: room 604 entered by 10001",
                              "devserver: contest: 10001 seated in room 604",
                              "devserver: contest: table of 10001 in room 604: 4 seats, 6 questions",
                              "scene: Scene \"Table\"",
                              "devserver: contest: game of 10001 started", "devserver: contest: question 1 to 10001",
                              "> tap text:34", "devserver: contest: answer of 10001 to question 1 wrong",
                              "sound: vevizodizidi/sound/zldbp_error.mp3",
                              "> wait-text Panel_1/#0/Text_8 小熊猫", "devserver: contest: 02 left the table of 10001",
                              "show: ImageView name=\"Image_8\" tag=-1 visible=yes",
                              "devserver: contest: question 2 to 10001", "devserver: contest: answer of 10001 to question 2 right",
                              "devserver: contest: answer of 10001 to question 3 right",
                              "devserver: contest: answer of 10001 to question 4 right",
                              "devserver: contest: answer of 10001 to question 5 right",
                              "devserver: contest: answer of 10001 to question 6 right",
                              "devserver: contest: table of 10001 ended: 10001 50",
                              "show: ImageView name=\"Image_12\" tag=-1 visible=yes",
                              "devserver: contest: 10001 left the table in room 604", "scene: Scene \"Lobby\"",
                              "host call: closeActivity(0)", "host: the activity is closed, code 0", "host: quit"}),
              "")
        << Joined(first.lines);
    // The configuration's reply and the overlay's first pass come in either order.
    EXPECT_NE(Joined(first.lines).find("http: GET /mobile_loading.php 200"), std::string::npos);
    EXPECT_NE(Joined(first.lines).find("devserver: contest: 2 winner notices to 10001"), std::string::npos);
    EXPECT_EQ(Joined(first.lines).find("host: timed out"), std::string::npos) << "the names and the greeting showed";
    EXPECT_EQ(Joined(first.lines).find("host: nothing matches"), std::string::npos) << "every answer was there";
    // The question's media, fetched through the file cache as each question showed.
    for (const char* media : {"http: GET /mobile_loading.php 200", "http: GET /pic/apples.png 200", "http: GET /pic/snd/cat.mp3 200", "http: GET /pic/pear.png 200",
                              "devserver: contest: table of 10001 ended: 10001 50, ", "; left: 02"}) {
        EXPECT_NE(Joined(first.lines).find(media), std::string::npos) << media;
    }

    const HostRun again =
        RunHost({"--param", Launch("10001"), "--writable", folder, "--script", HostScript("contest-again.txt")}, scratch);
    EXPECT_EQ(again.status, 0) << Joined(again.lines) << again.errors;
    EXPECT_EQ(MissingInOrder(again.lines, {"devserver: sign-in: user id 10001 -> account 10001", "scene: Scene \"Lobby\"",
                                           "text=\"1/3\"", "host: quit"}),
              "")
        << Joined(again.lines);
    EXPECT_EQ(Joined(again.lines).find("SelectGradeSubject"), std::string::npos) << "the choice is remembered";
}

TEST_F(ContestRoadTest, AFullRoomATableWithoutQuestionsThenSignedInElsewhereAtATable) {
    const HostRun run = RunHost({"--param", Launch("10001"), "--script", HostScript("contest_faults.txt")}, scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    EXPECT_EQ(MissingInOrder(run.lines, {"scene: Scene \"Lobby\"", "devserver: contest: room 603 entered by 10001",
                                         "devserver: contest: room 603 is full for 10001", "scene: Scene \"Lobby\"",
                                         "tip: 进入房间失败，请重试！", "devserver: contest: 10001 seated in room 602",
                                         "devserver: contest: no questions at the table of 10001",
                                         "dialog: \"\" \"没有题目，请退出重新进入！\" buttons \"好\" \"\"",
                                         "devserver: contest: 10001 left the table in room 602", "scene: Scene \"Lobby\"",
                                         "devserver: contest: 10001 seated in room 601", "scene: Scene \"Table\"",
                                         "devserver: contest: signed in elsewhere: notice to 10001",
                                         "dialog: \"\" \"该账号已在其他设备登录，请退出重试。\" buttons \"好\" \"\"",
                                         "host call: closeActivity(0)", "host: the activity is closed, code 0"}),
              "")
        << Joined(run.lines);
}

TEST_F(ContestRoadTest, APupilWithoutPlaysLeftClosesTheContestWithCodeOne) {
    const HostRun run = RunHost({"--param", Launch("10003"), "--script", HostScript("contest_faults.txt")}, scratch);
    EXPECT_EQ(run.status, 0) << Joined(run.lines) << run.errors;
    EXPECT_EQ(MissingInOrder(run.lines, {"scene: Scene \"Lobby\"",
                                         "devserver: event-service: GetUserCanPlayGameCount 10003 category 1 -> 0",
                                         "host call: closeActivity(1)", "host: the activity is closed, code 1"}),
              "")
        << Joined(run.lines);
    EXPECT_EQ(Joined(run.lines).find("room 603 entered"), std::string::npos);
}

}  // namespace
