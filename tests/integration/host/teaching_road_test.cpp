// The teaching building's hall through the host against its in-process devserver: the hall registered for
// its scene and reached by the devserver's move, the first-visit guide, the teacher's board with its ranks and
// daily tasks, a book and a grade chosen, a game played to its result whose scene commands finish a daily
// task on the server, the task's star, the contest's rank board and the learning helper.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

using hostrun::HostRun;
using hostrun::MissingInOrder;
using hostrun::RanInOrder;

class TeachingRoadTest : public hostrun::RoadTest {};

TEST_F(TeachingRoadTest, FromTheHubToTheTeachersBoardAGameAndItsStar) {
    const HostRun run = Run("HostOnline|10008", "teaching.txt");
    EXPECT_TRUE(RanInOrder(run,
                           {"stage: scene 100006 (2272 x 1280)", "devserver: user 10008 sent to scene 100016",
                            "stage: left scene 100006", "devserver: user 10008 entered scene 100016",
                            "stage: scene 100016 (1136 x 640)", "stage: me 张小刚 at 568,560",
                            "stage: npc 1072 班主任 at 580,320",
                            // Each coordinate 80 to 100 points less than the entry's.
                            "stage: me arrived at 4",
                            "show: Text name=\"tip\" tag=-1 visible=yes text=\"点班主任，开始学习吧\"",
                            "devserver: task 15110001 completed by 10008", "devserver: rank list 90 from 0",
                            "devserver: rank list 93 from 0", "devserver: own rank 94 of 10008",
                            "text=\"孙小杰\"", "text=\"袁小杰\"",
                            "show: Text name=\"my_rank_value\" tag=-1 visible=yes text=\"345\"",
                            // 语文's first task was done today; the second is open.
                            "text=\"完成一个语文游戏\"", "show: ImageView name=\"star_1\" tag=-1 visible=yes",
                            "text=\"语文游戏得满分\"", "show: ImageView name=\"star_0\" tag=-1 visible=yes",
                            "http: GET /gamegroupinterface/GetGradeVersionList.ashx 200",
                            "show: Button name=\"Grade_1\" tag=-1 visible=yes text=\"一年级\"",
                            "http: GET /gamegroupinterface/GetCoursesList.ashx 200",
                            "show: Label name=\"label\" tag=-1 visible=yes text=\"人教版\"",
                            "show: Label name=\"label\" tag=-1 visible=yes text=\"一年级\"",
                            "text=\"第一单元 识字（一）\"", "http: GET /gamegroupinterface/GetGameList.ashx 200",
                            "text=\"认一认\"", "http: GET /gamegroupinterface/GameInterface_v3.ashx 200",
                            "sound: sound/quiz_success.mp3", "board: scene command 10 1",
                            "board: scene command 11 1", "board: scene command 13 1 100 1",
                            "show: Text name=\"txtScore\" tag=-1 visible=yes text=\"100\"",
                            "> tap SelectUnitUI/CloseButton", "show: Node name=\"xinxindonghua\"",
                            "show: ImageView name=\"star_1\" tag=-1 visible=yes",
                            "> touch-npc 1070", "devserver: rank list 96 from 0",
                            "show: Layer name=\"KongZiBoard\"",
                            "text=\"有不会的题目，就来问问百事通吧\"", "host: nothing matches \"baishitong\"",
                            "host: quit"}));
    // The devserver's own records, on its own thread.
    EXPECT_EQ(MissingInOrder(run.lines, {"devserver: scene command 10 by 10008: 1",
                                         "devserver: daily task 14001002 finished by 10008",
                                         "devserver: scene command 11 by 10008: 1",
                                         "devserver: scene command 13 by 10008: 1 100 1"}),
              "");
    // The stage sends no touch packet for either teacher.
    EXPECT_EQ(MissingInOrder(run.lines, {"devserver: npc 1072 touched"}), "devserver: npc 1072 touched");
    EXPECT_EQ(MissingInOrder(run.lines, {"devserver: npc 1070 touched"}), "devserver: npc 1070 touched");
}

}  // namespace
