// The quiz contest through tessaly-host against its in-process devserver: each script's printed lines in
// order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRun.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::RanInOrder;

std::string Launch(const char* userId) {
    return std::string("VevIzOdIzIdi|") + userId + "|${devserver}avatar/" + userId + ".png|测试同学|6";
}

class ContestRoadTest : public hostrun::RoadTest {};

// Two runs for one user whose order matters: the first goes through the grade and subject scene,
// and the second expects the choice made there to have been kept.
TEST_F(ContestRoadTest, FromTheLaunchThroughATableToItsResultsThenStraightToTheLobby) {
    // A fatal failure inside a called function returns from that function alone; the macro also
    // ends this test, so neither run starts after a failed preparation.
    ASSERT_NO_FATAL_FAILURE(MakeWritable());
    const HostRun first = Run(Launch("10001"), "contest.txt");
    // One answer is followed through the whole list: question 1 is answered wrong with 34,
    // questions 2 to 6 right, and the table ends with 50 for this user. The lobby's scene line
    // stands twice, once before the table and once after leaving it.
    EXPECT_TRUE(RanInOrder(first,
                           {"host: start parameter \"VevIzOdIzIdi|10001|http://127.0.0.1:", "scene: Scene \"ExamineLoadingUI\"",
                            "devserver: sign-in: user id 10001 -> account 10001",
                            "devserver: sign-in: role 0 of account 10001 selected",
                            "scene: Scene \"SelectGradeSubject\"", "show: Node name=\"kemu\" tag=-1 visible=yes",
                            "show: Node name=\"nianji\" tag=-1 visible=yes", "devserver: contest: players of room 601",
                            "devserver: own rank 301 of 10001", "scene: Scene \"Lobby\"", "text=\"1/3\"", "text=\"2/3\"",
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
                            "host call: closeActivity(0)", "host: the activity is closed, code 0", "host: quit"}));
    // The lobby asks for the rooms' players as it is built: the last room's record may come before or after
    // the lobby's line, but after the first room's.
    EXPECT_EQ(hostrun::MissingInOrder(first.lines, {"devserver: contest: players of room 601",
                                                    "devserver: contest: players of room 607"}),
              "")
        << Joined(first.lines);
    // The configuration's reply and the overlay's first pass come in either order.
    EXPECT_NE(Joined(first.lines).find("http: GET /mobile_loading.php 200"), std::string::npos);
    // Sought anywhere in the output, so the test sets no place for the notices among the table's
    // other lines.
    EXPECT_NE(Joined(first.lines).find("devserver: contest: 2 winner notices to 10001"), std::string::npos);
    // This and the next check search the whole output for trouble lines, since a failed wait or
    // tap could otherwise go unnoticed while the expected lines still came in order.
    EXPECT_EQ(Joined(first.lines).find("host: timed out"), std::string::npos) << "the names and the greeting showed";
    EXPECT_EQ(Joined(first.lines).find("host: nothing matches"), std::string::npos) << "every answer was there";
    // The question's media, fetched through the file cache as each question showed.
    for (const char* media : {"http: GET /mobile_loading.php 200", "http: GET /pic/apples.png 200", "http: GET /pic/snd/cat.mp3 200", "http: GET /pic/pear.png 200",
                              "devserver: contest: table of 10001 ended: 10001 50, ", "; left: 02"}) {
        // Searched piece by piece, so the order of the fetches is left open. The last two pieces
        // belong to the table's end, and whatever is printed between them is not fixed.
        EXPECT_NE(Joined(first.lines).find(media), std::string::npos) << media;
    }

    // Same user id and launch text as before, with a shorter script; a different id here would not
    // test the remembered choice.
    const HostRun again = Run(Launch("10001"), "contest-again.txt");
    EXPECT_TRUE(RanInOrder(again, {"devserver: sign-in: user id 10001 -> account 10001", "scene: Scene \"Lobby\"",
                                   "text=\"1/3\"", "host: quit"}));
    // The ordered list tolerates lines it does not name, so the absence of the selection scene
    // needs its own check.
    EXPECT_EQ(Joined(again.lines).find("SelectGradeSubject"), std::string::npos) << "the choice is remembered";
}

// Three rooms fail in turn within one run. Room 603 is full and leads back to the lobby with a
// tip; room 602 has no questions and leads back after a dialog; at room 601's table the sign-in
// notice ends the activity with code 0. The lobby's scene line is therefore listed three times,
// for the start and the two returns.
TEST_F(ContestRoadTest, AFullRoomATableWithoutQuestionsThenSignedInElsewhereAtATable) {
    const HostRun run = Run(Launch("10001"), "contest_faults.txt");
    EXPECT_TRUE(RanInOrder(run, {"scene: Scene \"Lobby\"", "devserver: contest: room 603 entered by 10001",
                                 "devserver: contest: room 603 is full for 10001", "scene: Scene \"Lobby\"",
                                 "tip: 进入房间失败，请重试！", "devserver: contest: 10001 seated in room 602",
                                 "devserver: contest: no questions at the table of 10001",
                                 "dialog: \"\" \"没有题目，请退出重新进入！\" buttons \"好\" \"\"",
                                 "devserver: contest: 10001 left the table in room 602", "scene: Scene \"Lobby\"",
                                 "devserver: contest: 10001 seated in room 601", "scene: Scene \"Table\"",
                                 "devserver: contest: signed in elsewhere: notice to 10001",
                                 "dialog: \"\" \"该账号已在其他设备登录，请退出重试。\" buttons \"好\" \"\"",
                                 "host call: closeActivity(0)", "host: the activity is closed, code 0"}));
}

// Runs the same script as the test above, but for a user whose count of plays is 0, so the
// activity closes before the script's rooms matter. The code is 1 here, against 0 for the sign-in
// notice.
TEST_F(ContestRoadTest, APupilWithoutPlaysLeftClosesTheContestWithCodeOne) {
    const HostRun run = Run(Launch("10003"), "contest_faults.txt");
    EXPECT_TRUE(RanInOrder(run, {"scene: Scene \"Lobby\"",
                                 "devserver: event-service: GetUserCanPlayGameCount 10003 category 1 -> 0",
                                 "host call: closeActivity(1)", "host: the activity is closed, code 1"}));
    // Room 603 is the first one that user 10001 enters with this script, so its absence shows that
    // the contest closed before a room was entered.
    EXPECT_EQ(Joined(run.lines).find("room 603 entered"), std::string::npos);
}

}  // namespace
