// The animated magic-cube quiz through tessaly-host against its in-process devserver: the script's printed
// lines in order.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::MissingInOrder;
using hostrun::RanInOrder;

// Goes to Run as its third argument, which the runs of the other roads leave out. The countdowns
// announced on this road, 6 s, 20 s, 10 s and 20 s, add up to 56 s before the loading, the
// animations and the unanswered question are counted.
constexpr int kRoadSeconds = 180;

class MagicCubeAnimRoadTest : public hostrun::RoadTest {};

// One host process plays all of it. The first game runs to its results, with question 1 answered
// right and question 2 left to run out. The second is at question 1 when btn is tapped and the
// dialog asking whether to leave comes up. The third part starts with the 10 s countdown and ends
// with Button_2 closing the activity.
TEST_F(MagicCubeAnimRoadTest, ThreeGamesFromTheEnterAnimationToLeavingFromTheResults) {
    const HostRun run =
        Run("MoFang|10001|${devserver}avatar/10001.png|测试同学|1|EnterDungeon:1:100015", "magiccube_anim.txt", kRoadSeconds);
    // Order carries the meaning here: "question 1 of 2" and "countdown of 20 s" are each listed
    // twice, once for an earlier game and once for a later one, so moving an entry can tie it to
    // the wrong game.
    EXPECT_TRUE(RanInOrder(run,
                           {"scene: Scene \"MagicCubeLoading\"", "animation: enter_anim animation1",
                            "animation: enter_anim2 animation0", "sound: cube2/cube_bgm.mp3",
                            "devserver: magic-cube: countdown of 6 s to 10001 in scene 100015",
                            "animation: word_anim enter", "stage: scene 100015", "name=\"Text_2_0_0\"",
                            "devserver: magic-cube: question 1 of 2 to 10001",
                            "sound: cube2/countdown_anim/countdown.mp3", "text=\"7\"", "stage: me walks to",
                            "devserver: magic-cube: question 1 by 10001: right", "name=\"zan\"",
                            "devserver: magic-cube: gold 0 to 10001", "name=\"jinr_2\" tag=-1 visible=yes",
                            "devserver: magic-cube: gold 30 to 10001", "visible=yes text=\"30\"",
                            "devserver: magic-cube: question 2 of 2 to 10001",
                            "devserver: magic-cube: question 2 by 10001: no answer",
                            "devserver: magic-cube: results to 10001",
                            "devserver: magic-cube: countdown of 20 s to 10001", "sound: cube2/account/account.mp3",
                            "> wait-text Panel_1/#0/Text_0", "text=\"赵小强\"", "text=\"40\"", "text=\"20\"", "host: nothing matches \"account\"",
                            "devserver: magic-cube: question 1 of 2 to 10001", "> tap btn",
                            "比赛正在进行中，确定要离开吗？", "> tap Button_1",
                            "devserver: magic-cube: countdown of 10 s to 10001", "name=\"StarAnim\"",
                            "devserver: magic-cube: countdown of 20 s to 10001", "> tap Button_2",
                            "host: the activity is closed, code 0", "host: quit"}));
    // The dungeon is entered while the loading plays, before the enter animation.
    EXPECT_EQ(MissingInOrder(run.lines, {"scene: Scene \"MagicCubeLoading\"", "devserver: dungeon 1 scene 100015 accepted",
                                         "animation: enter_anim2 animation0"}),
              "")
        << Joined(run.lines);
    // The ordered lists allow other lines between their entries, so a timeout in the middle would
    // not show there. The whole output is searched for one instead.
    EXPECT_EQ(Joined(run.lines).find("host: timed out"), std::string::npos) << Joined(run.lines);
}

}  // namespace
