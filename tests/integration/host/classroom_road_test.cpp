// The classroom road through the host's socket module against its in-process devserver: from the hub's
// teaching building into the classroom scene, the classroom home, the Chinese page with the textbook lessons,
// the contest rank board with its exam, and the video library.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

using hostrun::Count;
using hostrun::HostRun;
using hostrun::Joined;
using hostrun::MissingInOrder;
using hostrun::RanInOrder;

class ClassroomRoadTest : public hostrun::RoadTest {};

TEST_F(ClassroomRoadTest, FromTheTeachingBuildingThroughTheLessonsTheRankBoardAndTheVideoLibrary) {
    const HostRun run = Run("HostOnline|10003", "classroom_stage.txt");
    // What the app prints, with the script's own lines between (a busy notice that a quick reply ends
    // within the pass is never printed, so none is expected).
    EXPECT_TRUE(RanInOrder(run,
                           {"online: world list asked for", "world: entering world 1",
                            "stage: scene 100006 (2272 x 1280)", "text=\"五年级\"", "> tap bgLayer/btn3",
                            "stage: left scene 100006",
                            // The classroom home, its popup closed; the Chinese page's row.
                            "show: Button name=\"yuwen\" tag=-1 visible=yes text=\"语文\"",
                            "host: nothing matches \"hongbaoUI\"", "> tap yuwen",
                            "show: Button name=\"rudadazezevu\" tag=-1 visible=yes text=\"同步课堂\"",
                            // The lessons: a game to its result, back to the map, back to the page.
                            "http: GET /gamegroupinterface/GetGradeVersionList.ashx 200",
                            "http: GET /gamegroupinterface/GetCoursesList.ashx 200",
                            "http: GET /GameGroupInterface/InterBusi/GetGameListByMultTextId 200",
                            "http: GET /gamegroupinterface/GameInterface_v3.ashx 200",
                            "sound: sound/quiz_success.mp3",
                            "show: Text name=\"txtScore\" tag=-1 visible=yes text=\"100\"", "sound: sound/get_star.mp3",
                            "> back", "> back", "show: ListView name=\"container\" tag=-1 visible=yes",
                            // The rank board: names, places, the child's own; the back key held while it is open.
                            "> tap zhili",
                            "show: Text name=\"Text_Nick\" tag=-1 visible=yes text=\"黄小华\"",
                            "show: Text name=\"Text_Rank\" tag=-1 visible=yes text=\"4\"",
                            "show: Text name=\"Text_MyRank\" tag=-1 visible=yes text=\"12\"",
                            "show: Text name=\"Text_MyPoint\" tag=-1 visible=yes text=\"2483\"", "> back",
                            "show: Layer name=\"KongZiBoard\" tag=-1 visible=yes",
                            // The exam of the stored grade, each answer right, to its report.
                            "> tap Button_Start", "http: GET /gamegroupinterface/GameInterface_v3.ashx 200",
                            "show: Text name=\"txtDesc\" tag=-1 visible=yes text=\"5年级答题考试\"",
                            "> tap text:0.75", "sound: sound/answer_right.mp3", "> tap text:三国演义",
                            "sound: sound/answer_right.mp3", "> tap text:老师", "sound: sound/answer_right.mp3",
                            "show: Button name=\"btnBack\" tag=-1 visible=yes text=\"返回\"",
                            "host: nothing matches \"Quiz\"", "show: Layer name=\"KongZiBoard\" tag=-1 visible=yes",
                            // Closed, the back key goes home again.
                            "> tap Button_Close", "host: nothing matches \"KongZiBoard\"", "> back",
                            "host: nothing matches \"homepage/yuwen\"", "show: Node name=\"ui\" tag=-1 visible=yes",
                            // The video library from the page's first video row, and back to the page.
                            "> tap btn_1", "http: GET /api/Video/Get 200",
                            "show: Text name=\"Text_1\" tag=-1 visible=yes text=\"成语故事\"",
                            "show: Text name=\"txtName\" tag=-1 visible=yes text=\"守株待兔\"", "> back",
                            "show: ListView name=\"container\" tag=-1 visible=yes", "host: quit"}));
    // The devserver's records come on its own thread: each after the gesture that causes it.
    EXPECT_EQ(MissingInOrder(run.lines, {"> tap bgLayer/btn3", "devserver: user 10003 sent to scene 100014",
                                         "devserver: user 10003 entered scene 100014", "> tap zhili",
                                         "devserver: rank list 96 from 0", "devserver: own rank 96 of 10003",
                                         "> tap Button_Start", "> tap text:老师",
                                         "devserver: scene command 13 by 10003: 2 100 1",
                                         "devserver: rank list 96 from 0", "> tap Button_Close", "> tap btn_1",
                                         "devserver: video token 10003"}),
              "")
        << Joined(run.lines);
    // One report of the exam, one fresh list after it; only the lessons' game uploads its answers.
    EXPECT_EQ(Count(run.lines, "devserver: scene command 13 by 10003"), 1u);
    EXPECT_EQ(Count(run.lines, "devserver: rank list 96 from 0"), 2u);
    EXPECT_EQ(Count(run.lines, "http: POST /gamegroupinterface/UserErrorQuestion.ashx 200"), 1u);
    // Every tap found its node: the only misses are the four the script looks for on purpose.
    EXPECT_EQ(Count(run.lines, "host: nothing matches"), 4u) << Joined(run.lines);
    EXPECT_EQ(Count(run.lines, "is hidden or has no size"), 0u) << Joined(run.lines);
}

}  // namespace
