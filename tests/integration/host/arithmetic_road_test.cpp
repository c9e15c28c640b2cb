// Mental arithmetic and the empty math-logic module through tessaly-host against its in-process devserver:
// each script's printed lines in order.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::RanInOrder;

const char* const kLaunch = "RozOdor|10001|${devserver}avatar/10001.png|测试同学|0";

class ArithmeticRoadTest : public hostrun::RoadTest {};

// Two host processes run over one writable folder: the first chooses a grade and plays, the second
// must find that grade already chosen.
TEST_F(ArithmeticRoadTest, FromTheGradeChoiceToAGameThenStraightToTheRememberedGrade) {
    // An ASSERT inside a helper returns only from the helper, so this wrapper is what ends the
    // test. With no folder set, Run would leave out --writable and the two runs would not share
    // their data.
    ASSERT_NO_FATAL_FAILURE(MakeWritable());
    const HostRun first = Run(kLaunch, "arithmetic.txt");
    // Each expected text uses up a line, so the two "show: Sprite" entries need two separate
    // lines. The question about leaving comes twice: after "> answer 1" the game goes on and asks
    // again later, and after "> answer 0" the challenge list is requested.
    EXPECT_TRUE(RanInOrder(first,
                           {"host: start parameter \"RozOdor|10001|http://127.0.0.1:", "scene: Scene \"SelectGrade\"",
                            "show: Button name=\"Button_7\" tag=39 visible=no",
                            "devserver: event-service: ArithmeticList class 2 -> 7 challenges",
                            "show: Text name=\"Text_25\" tag=-1 visible=yes text=\"二年级\"",
                            "show: Text name=\"Text_2\" tag=-1 visible=yes text=\"23\"",
                            "text=\"虚位以待\"", "text=\"李小红\"", "text=\"2/3\"", "scene: Scene \"SelectGrade\"",
                            "show: Button name=\"Button_7\" tag=39 visible=yes",
                            "devserver: event-service: ArithmeticList class 2 -> 7 challenges",
                            "devserver: event-service: GetUserCanPlayGameCount 10001 category 2 -> 3",
                            "scene: RozOdorGameScene", "http: GET /avatar/10001.png 200",
                            "show: Sprite", "show: Sprite", "sound: rozodor/sound/rozodor_1.mp3",
                            "sound: rozodor/sound/rozodor_right.mp3", "sound: rozodor/sound/rozodor_wrong.mp3",
                            "show: Node name=\"pass_1\"", "show: Node name=\"pass_2\"", "sound: sound/quiz_success.mp3",
                            "devserver: event-service: ArithmeticAdd game 2 user 10001 success 1 score ",
                            "show: Text name=\"Text_3_0\" tag=-1 visible=yes text=\"16\"",
                            "devserver: event-service: ArithmeticAdd game 2 user 10001 success 1 score ",
                            "show: Text name=\"Text_3\" tag=-1 visible=yes text=\"8 + 8 = ?\"",
                            "退出后，所有已经获得的积分都会清空，是否退出", "> answer 1", "退出后，所有已经获得的积分都会清空，是否退出",
                            "> answer 0", "devserver: event-service: ArithmeticList class 2 -> 7 challenges",
                            "show: Text name=\"Text_2_0\" tag=-1 visible=yes text=\"",
                            "host: quit"}));
    // The lists are asked for as their scenes enter: a reply and the scene's line come in either order.
    const std::string all = Joined(first.lines);
    for (const char* line : {"scene: Scene \"SelectLeiZhu\"", "sound: rozodor/sound/rozodor.mp3",
                             "scene: RozOdorGameScene \"RozOdorGameScene\"",
                             "devserver: event-service: ArithmeticSubjectList 2 -> 898 bytes"}) {
        EXPECT_NE(all.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(all.find("host: timed out"), std::string::npos);
    size_t uploads = 0;
    // Adds 1 for each line that begins with the text. The ordered list above proves at least two
    // uploads but would not notice a third, so the exact number is counted here.
    for (const std::string& line : first.lines) uploads += line.find("devserver: event-service: ArithmeticAdd ") == 0;
    EXPECT_EQ(uploads, 2u) << "two games uploaded: the third was left";

    const HostRun again = Run(kLaunch, "arithmetic-again.txt");
    EXPECT_TRUE(RanInOrder(again, {"devserver: event-service: ArithmeticList class 2 -> 7 challenges",
                                   "text=\"二年级\"", "host: quit"}));
    EXPECT_NE(Joined(again.lines).find("scene: Scene \"SelectLeiZhu\""), std::string::npos);
    // The name must be missing from the whole output, so the grade scene may not appear even for a
    // moment before the list.
    EXPECT_EQ(Joined(again.lines).find("SelectGrade"), std::string::npos) << "the grade is remembered";
}

// Runs without MakeWritable, so the host gets no --writable folder. The launch parameter has
// nothing after its bar.
TEST_F(ArithmeticRoadTest, MathLogicShowsNothingAndTheBackKeyStaysInIt) {
    const HostRun run = Run("MathLogic|", "mathlogic.txt");
    // "> back" is the script's echoed line. The run still ends with "host: quit" after it, so the
    // key itself did not end the program.
    EXPECT_TRUE(RanInOrder(run, {"host: start parameter \"MathLogic|\"", "host: launching finished", "> back",
                                 "host: quit"}));
    const std::string all = Joined(run.lines);
    // These absence checks would also pass on empty output; the ordered lines above give them
    // meaning by showing that the host launched and reached the end of the script.
    EXPECT_EQ(all.find("scene: "), std::string::npos) << "no scene of its own";
    EXPECT_EQ(all.find("http: "), std::string::npos) << "nothing sent";
    EXPECT_EQ(all.find("host: the activity is closed"), std::string::npos);
    EXPECT_EQ(all.find("host call: closeActivity"), std::string::npos);
}

}  // namespace
