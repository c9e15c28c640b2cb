// The magic-cube quiz through tessaly-host against its in-process devserver: each script's printed lines in
// order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRun.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::RanInOrder;

// Appends the scene command as the last of the fields separated by bars.
// Launch("EnterDungeon:10:100007") ends in "|1|EnterDungeon:10:100007", and the devserver then
// reports dungeon 10 and scene 100007. The ${devserver} part is left in the text as it stands. The
// std::string is needed because a literal and a char pointer cannot be added.
std::string Launch(const char* command) {
    return std::string("MoFang|10001|${devserver}avatar/10001.png|测试同学|1|") + command;
}

class MagicCubeRoadTest : public hostrun::RoadTest {};

// The three questions take the three outcomes in turn: right, no answer, wrong. The server's "30 +
// 10" must then reach the results list as "40(30+10)" before the player is sent on to scene
// 100006.
TEST_F(MagicCubeRoadTest, AGameFromTheLoadingToTheResultsThenTheHub) {
    const HostRun run = Run(Launch("EnterDungeon:1:100013"), "magiccube.txt");
    EXPECT_TRUE(RanInOrder(run,
                           {"scene: Scene \"MagicCubeLoading\"", "devserver: sign-in: user id 10001 -> account 10001",
                            "devserver: sign-in: role 0 of account 10001 selected",
                            "devserver: dungeon 1 scene 100013 accepted",
                            "devserver: magic-cube: countdown of 6 s to 10001 in scene 100013", "stage: scene 100013",
                            "text=\"距离开始时间：", "devserver: magic-cube: question 1 of 3 to 10001",
                            "text=\"7\"", "stage: me walks to", "devserver: magic-cube: question 1 by 10001: right",
                            "show: Node name=\"cube_zan\"",
                            "devserver: magic-cube: question 2 of 3 to 10001",
                            "devserver: magic-cube: question 2 by 10001: no answer",
                            "devserver: magic-cube: question 3 by 10001: wrong",
                            "devserver: magic-cube: results to 10001: 30 + 10", "ListView name=\"listView\"",
                            "text=\"张小刚\"", "text=\"90\"", "text=\"刘小丽\"", "text=\"王小明\"",
                            "text=\"40(30+10)\"", "devserver: user 10001 sent to scene 100006", "stage: scene 100006",
                            "host: quit"}));
    EXPECT_EQ(Joined(run.lines).find("host: timed out"), std::string::npos) << Joined(run.lines);
}

// The user id sign-in is listed after the dialog's answer, so the one made at launch cannot stand
// in for it. That, the loading scene shown again and question 1 of 3 tell a fresh start from a
// resumed session.
TEST_F(MagicCubeRoadTest, AwayForSixSecondsTheConnectionIsDroppedThenTheQuizStartsOver) {
    const HostRun run = Run(Launch("EnterDungeon:10:100007"), "magiccube_grade.txt");
    // Scene 100007 is expected on both sides of the time away: once before the background step and
    // once after the new sign-in.
    EXPECT_TRUE(RanInOrder(run,
                           {"devserver: dungeon 10 scene 100007 accepted", "devserver: magic-cube: 2 exams to 10001",
                            "stage: scene 100007", "> background", "> foreground",
                            "devserver: magic-cube foreground notice from 10001",
                            "dialog: \"\" \"连接失败，正在检查您的网络状况请稍等！\"", "> answer 0",
                            "scene: Scene \"MagicCubeLoading\"", "devserver: sign-in: user id 10001 -> account 10001",
                            "stage: scene 100007", "devserver: magic-cube: question 1 of 3 to 10001",
                            "host: quit"}));
    // Looked for apart from the list, which would still match if a wait had run out between two of
    // its entries.
    EXPECT_EQ(Joined(run.lines).find("host: timed out"), std::string::npos) << Joined(run.lines);
}

}  // namespace
