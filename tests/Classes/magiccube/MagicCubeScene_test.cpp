/*
 * Checks the quiz view that shows its question in a wall panel and a window, its variant for the
 * grade rooms, and the walk maps of the rooms. Tests call the view as the stage would, with
 * serials, end times and texts, then move the clock and compare labels, open windows and the
 * entries in `stage_.log`. End times are absolute seconds, so the expected numbers follow from how
 * far the clock has moved since Now() was read. The last test needs no view: it compares the maps
 * and the configured answer areas with a drawn plan.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "../../platform/ui/ImageFiles.h"
#include "MagicCubeViewKit.h"
#include "QuizRoomPlan.h"
#include "engine/base/Clock.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/Text.h"
#include "stage/Map.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/GameConfigUtil.h"
#include "vesk/Vesk.h"

namespace {

using engine::testing::advance;
using engine::testing::runPasses;
using engine::testing::tap;
using magiccubetest::Strings;
using magiccubetest::Texts;

// Differs from the question numbers used below, so a serial mixed up with an index would show.
constexpr int kSerial = 7;

class MagicCubeSceneTest : public magiccubetest::MagicCubeTest {
protected:
    static engine::ui::Text* Countdown(MagicCubeScene* view) {
        return dynamic_cast<engine::ui::Text*>(view->GetBgLayer()->getChildByName("txtCountdown"));
    }
    // Serial and total of 3 are fixed; a test varies the question's number, its end time in
    // absolute seconds and its texts.
    static void Question(MagicCubeScene* view, int index, int endTime, const Strings& texts) {
        view->setQuestion(kSerial, index, 3, endTime, Texts(texts));
    }
    static Strings FourAnswers() { return {"", "", "3 + 4 = ?", "6", "7", "8", "9"}; }
    // The places are named from "0", while PlayZanAnim counts from 1, so place 2 is the child "1".
    static engine::Node* Place(MagicCubeScene* view, const std::string& name) {
        return view->GetFgLayer()->getChildByName("zan")->getChildByName(name);
    }
};

// Hours appear from 3600 seconds on and minutes from 60. The leading part is written plain and
// those after it with two digits: 3725 gives 1, 02 and 05, but 125 gives 2 and 05.
TEST_F(MagicCubeSceneTest, TheCountdownToTheStartReadsHoursMinutesAndSeconds) {
    MagicCubeScene* view = Open();
    EXPECT_FALSE(Countdown(view)->isVisible());
    const struct {
        long seconds;
        const char* text;
    } cases[] = {
        {3725, "距离开始时间：1小时02分05秒"}, {125, "距离开始时间：2分05秒"}, {5, "距离开始时间：5秒"},
        {3600, "距离开始时间：1小时00分00秒"}, {60, "距离开始时间：1分00秒"}, {0, "距离开始时间：0秒"},
        {36000 + 9 * 60, "距离开始时间：10小时09分00秒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each case starts at half a second, so the 0.1 s needed for an update stays within the
        // same second and the full number is shown.
        engine_.clock().setWallTime(1766000000.5);
        view->SetCountdown(static_cast<int>(Now() + c.seconds));
        advance(0.1);
        EXPECT_TRUE(Countdown(view)->isVisible());
        EXPECT_EQ(Countdown(view)->getString(), c.text);
    }
    // Past the start the text stays as it was.
    view->SetCountdown(static_cast<int>(Now() + 2));
    advance(0.1);
    // The start was set to 1766000002, so this is more than three seconds past it. The label must
    // keep its last text and not count below zero.
    engine_.clock().setWallTime(1766000005.5);
    advance(0.1);
    EXPECT_EQ(Countdown(view)->getString(), "距离开始时间：2秒");
}

TEST_F(MagicCubeSceneTest, ACountdownAfterTheFirstQuestionIsIgnored) {
    MagicCubeScene* view = Open();
    view->SetCountdown(static_cast<int>(Now() + 30));
    advance(0.1);
    ASSERT_TRUE(Countdown(view)->isVisible());
    Question(view, 1, static_cast<int>(Now() + 10), FourAnswers());
    EXPECT_FALSE(Countdown(view)->isVisible());
    view->SetCountdown(static_cast<int>(Now() + 90));
    advance(0.1);
    EXPECT_FALSE(Countdown(view)->isVisible());
    // The first start time is kept too, so the later call is dropped as a whole and not merely
    // hidden.
    EXPECT_EQ(view->GetStartTime(), Now() + 30);
}

TEST_F(MagicCubeSceneTest, AQuestionFillsThePanelOpensTheWindowAndCountsItsSecondsDown) {
    MagicCubeScene* view = Open();
    const int end = static_cast<int>(Now() + 10);
    Question(view, 2, end, FourAnswers());
    engine::Label* label = view->GetQuestionLabel();
    ASSERT_NE(label, nullptr);
    // The text is the question's number, the total, six spaces and the question itself.
    EXPECT_EQ(label->getString(), "第2/3题      3 + 4 = ?");
    // The label wraps inside the panel from its top-left corner.
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 1));
    // 380 and 360 are the height and width of the panel; the picture test works with the same two
    // numbers.
    EXPECT_EQ(label->getPosition(), engine::Vec2(0, 380));
    EXPECT_FLOAT_EQ(label->getDimensions().width, 360);
    EXPECT_EQ(view->GetQuestionSn(), kSerial);
    EXPECT_EQ(view->GetCountdown(), end);
    ASSERT_EQ(Windows<MagicCubeQuestionUI>().size(), 1u);
    EXPECT_EQ(Windows<MagicCubeQuestionUI>()[0], view->GetQuestionUI());
    EXPECT_EQ(Text(view->GetQuestionUI(), "txtQuestion"), "第2/3题      3 + 4 = ?");

    // The labels are written on update, so a little time has to pass before the first reading.
    advance(0.1);
    EXPECT_EQ(view->GetTimeLabel()->getString(), "10");
    advance(4.0);
    // 4.1 s of the 10 have gone, which leaves 6 whole seconds. The window runs its own label and
    // has to agree with the panel.
    EXPECT_EQ(view->GetTimeLabel()->getString(), "6");
    EXPECT_EQ(Text(view->GetQuestionUI(), "txtTime"), "6");

    // The next question replaces the window and the text.
    Question(view, 3, static_cast<int>(Now() + 10), {"", "", "apple 是什么意思？", "香蕉", "苹果"});
    ASSERT_EQ(Windows<MagicCubeQuestionUI>().size(), 1u);
    // The label is the same object as before, filled anew, while the window is a new one. Two
    // answers are accepted as well as four.
    EXPECT_EQ(label->getString(), "第3/3题      apple 是什么意思？");
}

// Five is the least that makes a question: two leading texts, the question and two answers. With
// four the panel keeps the previous question, yet the window is still replaced and stays blank
// with its buttons hidden.
TEST_F(MagicCubeSceneTest, AQuestionOfFewerThanFiveTextsLeavesThePanelAndOpensAnEmptyWindow) {
    MagicCubeScene* view = Open();
    Question(view, 1, static_cast<int>(Now() + 10), FourAnswers());
    Question(view, 2, static_cast<int>(Now() + 10), {"", "", "只有一个答案", "6"});
    EXPECT_EQ(view->GetQuestionLabel()->getString(), "第1/3题      3 + 4 = ?");
    ASSERT_NE(view->GetQuestionUI(), nullptr);
    EXPECT_EQ(Text(view->GetQuestionUI(), "txtQuestion"), "");
    EXPECT_FALSE(Shown(view->GetQuestionUI(), "btn1"));
}

TEST_F(MagicCubeSceneTest, ThePanelReopensTheWindowOnlyWhileTheAnswerTimeRuns) {
    MagicCubeScene* view = Open();
    engine::Node* panel = view->GetBgLayer()->getChildByName("question");
    ASSERT_NE(panel, nullptr);
    // The pass after the tap gives the view time to open the window before it is counted.
    auto clickPanel = [&] {
        engine::testing::tapAt(engine::testing::worldCenter(panel));
        runPasses(1);
    };
    clickPanel();
    EXPECT_TRUE(Windows<MagicCubeQuestionUI>().empty()) << "no question yet";

    Question(view, 1, static_cast<int>(Now() + 3), FourAnswers());
    // Closing removes the window but not the question, so the panel can bring it back until the
    // end time.
    ASSERT_TRUE(tap("CubeQUI/btnClose"));
    runPasses(1);
    EXPECT_TRUE(Windows<MagicCubeQuestionUI>().empty());
    EXPECT_TRUE(stage_.log.empty()) << "closing answers nothing";
    clickPanel();
    ASSERT_EQ(Windows<MagicCubeQuestionUI>().size(), 1u);
    ASSERT_TRUE(tap("CubeQUI/btnClose"));

    // Now() is no earlier than when the question was set with 3 seconds, so this lands at least
    // half a second past its end.
    engine_.clock().setWallTime(static_cast<double>(Now() + 3) + 0.5);
    clickPanel();
    EXPECT_TRUE(Windows<MagicCubeQuestionUI>().empty()) << "the end time has come";
}

TEST_F(MagicCubeSceneTest, TheWindowsAnswerGoesToTheStageOnceAndATimeOutMovesNothing) {
    MagicCubeScene* view = Open();
    Question(view, 1, static_cast<int>(Now() + 2), FourAnswers());
    ASSERT_TRUE(tap("CubeQUI/btn3"));
    runPasses(1);
    // The option's number is the button's number, counted from 1.
    EXPECT_EQ(stage_.log, (Strings{"option 3"}));
    EXPECT_EQ(view->GetQuestionUI(), nullptr);
    EXPECT_TRUE(Windows<MagicCubeQuestionUI>().empty());

    Question(view, 2, static_cast<int>(Now() + 2), FourAnswers());
    // 3.2 s take the clock well past the 2 s end time. The window closes by itself, and the log
    // must still hold just the earlier answer.
    advance(3.2);
    EXPECT_TRUE(Windows<MagicCubeQuestionUI>().empty());
    EXPECT_EQ(stage_.log, (Strings{"option 3"}));
    EXPECT_EQ(view->GetTimeLabel()->getString(), "0") << "the last second shown stays";
}

TEST_F(MagicCubeSceneTest, TheLikePlaysAtItsPlaceAndGoesAfterItsLastFrame) {
    MagicCubeScene* view = Open();
    ZanItemNode* zan = view->GetZanItem();
    ASSERT_NE(zan, nullptr);
    ASSERT_NE(zan->GetNode(), nullptr);
    // The view keeps the like's node without a parent while it is not playing, so being shown is
    // the same as having a parent here.
    EXPECT_EQ(zan->GetNode()->getParent(), nullptr);

    view->PlayZanAnim(2);
    EXPECT_EQ(zan->GetNode()->getParent(), Place(view, "1"));
    EXPECT_TRUE(zan->GetTimeline()->isPlaying());
    advance(0.3);
    // A second like while the first plays: moved, and from its first frame again.
    view->PlayZanAnim(4);
    EXPECT_EQ(zan->GetNode()->getParent(), Place(view, "3"));
    // There is one node for all places, so showing it at the next place has to take it off the
    // last.
    EXPECT_EQ(Place(view, "1")->getChildrenCount(), 0u);
    runPasses(1);
    // After 0.3 s of play a frame below 5 is possible only if the animation began again.
    EXPECT_LT(zan->GetTimeline()->getCurrentFrame(), 5);
    advance(1.0);
    EXPECT_EQ(zan->GetNode()->getParent(), nullptr) << "gone after its last frame";

    // No place "2" under "zan", and places out of range: nothing shown.
    Place(view, "2")->removeFromParent();
    // With "2" removed, place 3 finds no child; 0, -1 and 5 lie outside the range of 1 to 4. Each
    // must leave the node without a parent instead of failing.
    for (int place : {3, 0, -1, 5}) {
        SCOPED_TRACE(place);
        view->PlayZanAnim(place);
        EXPECT_EQ(zan->GetNode()->getParent(), nullptr);
    }
}

TEST_F(MagicCubeSceneTest, APictureFitsUnderTheQuestionAndOneThatCannotBeMadeIsNamed) {
    MagicCubeScene* view = Open();
    Question(view, 1, static_cast<int>(Now() + 10), FourAnswers());
    engine::Label* label = view->GetQuestionLabel();
    const float labelHeight = label->getContentSize().height;
    // The picture's room is what the label leaves of the height, so a label of no height would
    // make the sums below meaningless.
    ASSERT_GT(labelHeight, 0);
    const struct {
        int w;
        int h;
    } pictures[] = {{200, 100}, {40, 400}};
    // The two shapes reach different limits. The 40 x 400 picture could grow ninefold by width but
    // is held under 400 high by the room below the label, so height decides. The 200 x 100 one may
    // grow to 360 / 200 = 1.8 before width stops it.
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.w);
        const std::string url = "http://cdn.test/q" + std::to_string(p.w) + ".png";
        const std::vector<unsigned char> bytes = uitest::gradientPng(p.w, p.h, 3);
        // The picture is written to the path the view looks in for this address, so no download is
        // needed and the completion can be reported by hand.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(bytes, tsly::GetFilePath(url)));
        // Sets the panel anew before each picture; the single child expected below shows that the
        // one before has gone.
        view->setQuestionAndAnswer();
        view->OnLoadedComplete(url);
        engine::Node* holder = view->GetPictureHolder();
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        engine::Node* picture = holder->getChildren().front();
        const float scale = std::min((380 - labelHeight) / p.h, 360.0f / p.w);
        EXPECT_FLOAT_EQ(picture->getScaleX(), scale);
        EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0, 1));
        // Centred across the panel: a picture scaled to the full 360 starts at 0, a narrower one
        // has half the rest on each side.
        EXPECT_FLOAT_EQ(picture->getPositionX(), (360 - p.w * scale) / 2);
        EXPECT_FLOAT_EQ(picture->getPositionY(), 380 - labelHeight);
        EXPECT_FALSE(Cached(url)) << "the cached copy goes once shown";
    }

    const std::string broken = "http://cdn.test/broken.png";
    Cache(broken, "not a picture");
    view->setQuestionAndAnswer();
    view->OnLoadedComplete(broken);
    EXPECT_EQ(view->GetPictureHolder()->getChildrenCount(), 0u);
    // The address is added below the question, which stays readable. The unusable file leaves the
    // cache as well, so it is not found there again.
    EXPECT_EQ(label->getString(), "第1/3题      3 + 4 = ?\n找不到图片：\nhttp://cdn.test/broken.png");
    EXPECT_FALSE(Cached(broken));
}

TEST_F(MagicCubeSceneTest, LeavingByTheHudOrTheResultsHappensOnceAndLaterCallsReachNobody) {
    for (bool byHud : {true, false}) {
        SCOPED_TRACE(byHud);
        // Both ways of leaving share one log, so it is emptied for the second.
        stage_.log.clear();
        MagicCubeScene* view = Open();
        EXPECT_EQ(view->GetHud(), view->GetCubeUI());
        EXPECT_EQ(view->GetCubeUI()->getParent(), view->GetUiLayer());
        if (byHud) {
            ASSERT_TRUE(tap("CubeMainUI/btnClose"));
        } else {
            // An empty list still opens the results window, and its button is the second way out.
            view->showResult(CUtlVector<MagicCubeResultUI::result_t>());
            ASSERT_EQ(Windows<MagicCubeResultUI>().size(), 1u);
            ASSERT_TRUE(tap("CubeRUI/btn"));
        }
        EXPECT_EQ(stage_.log, (Strings{"exit"}));
        EXPECT_EQ(view->GetCubeDelegate(), nullptr);
        // An answer, exits and a walk after leaving.
        Question(view, 1, static_cast<int>(Now() + 10), FourAnswers());
        // A question set after leaving still opens its window and the button still works; the
        // answer ends in the view because the delegate is gone.
        ASSERT_TRUE(tap("CubeQUI/btn2"));
        view->ExitMagicCubeScene();
        view->GetCubeUI()->onClickClose(nullptr);
        engine::testing::tapAt(engine::Vec2(300, 300));
        runPasses(1);
        // The one "exit" is from the first leaving. The answer, both further exits and the tap on
        // the ground added nothing.
        EXPECT_EQ(stage_.log, (Strings{"exit"}));
    }
}

TEST_F(MagicCubeSceneTest, TheQuizRoomPlaysItsMusicAndTheGradeRoomNone) {
    Open();
    EXPECT_NE(SoundConfigUtil::GetChannel(MagicCubeScene::kMusic), nullptr);
    // The first room's music is stopped by hand, so a channel found after the second Open could
    // come from the grade room alone.
    SoundConfigUtil::StopMusic();
    ASSERT_EQ(SoundConfigUtil::GetChannel(MagicCubeScene::kMusic), nullptr);
    Open<MagicCubeGradeScene>(100009);
    EXPECT_EQ(SoundConfigUtil::GetChannel(MagicCubeScene::kMusic), nullptr);
}

TEST_F(MagicCubeSceneTest, EveryGradeRoomUsesTheOneRoomLayoutWithItsSoundMark) {
    for (int sceneId = 100007; sceneId <= 100012; ++sceneId) {
        SCOPED_TRACE(sceneId);
        auto* view = Open<MagicCubeGradeScene>(sceneId);
        // Six room ids share the layout folder of the first, so the id does not lead to a folder
        // of its own.
        EXPECT_EQ(view->GetCSBFileDir(sceneId), "stage/100007");
        ASSERT_NE(view->GetSoundMark(), nullptr);
        EXPECT_FALSE(view->GetSoundMark()->isVisible());
        ASSERT_NE(view->GetFlashItem(), nullptr);
        EXPECT_EQ(view->GetFlashItem()->GetNode()->getParent(), nullptr) << "held, never shown";
        ASSERT_NE(view->GetMap(), nullptr);
        EXPECT_EQ(view->GetQuestionLabel()->getParent()->getName(), "question");
    }
    auto* view = Open<MagicCubeGradeScene>(100010);
    // The first text is the address of a sound here, and that is what shows the mark. The next
    // question leaves it empty and the mark has to go again.
    Question(view, 1, static_cast<int>(Now() + 10), {"http://cdn.test/q.mp3", "", "听一听", "对", "错"});
    EXPECT_TRUE(view->GetSoundMark()->isVisible());
    Question(view, 2, static_cast<int>(Now() + 10), FourAnswers());
    EXPECT_FALSE(view->GetSoundMark()->isVisible());
    // The grade rooms count their places as the quiz room does, from 1 to the child "0".
    view->PlayZanAnim(1);
    EXPECT_EQ(view->GetZanItem()->GetNode()->getParent(), Place(view, "0"));
}

// Leaves a picture download, a name lookup and two windows open when the view goes, so each of
// them has a chance to call back into it.
TEST_F(MagicCubeSceneTest, AViewThatGoesBeforeItsWindowsLeavesThemSilent) {
    MagicCubeScene* view = Open();
    const std::string url = "http://cdn.test/late.png";
    downloads_->transport->Push(url, engine::network::RecordingTransport::Reply(200, "late"));
    Question(view, 1, static_cast<int>(Now() + 10), {"", url, "看图", "甲", "乙"});
    MagicCubeResultUI::result_t line;
    line.userId = 31;
    line.score = 80;
    CUtlVector<MagicCubeResultUI::result_t> results;
    results.AddToTail(line);
    view->showResult(results);
    ASSERT_EQ(wire_.lookups.size(), 1u);
    // The windows outlive the view in someone else's hands.
    MagicCubeQuestionUI* question = Windows<MagicCubeQuestionUI>()[0];
    MagicCubeResultUI* result = Windows<MagicCubeResultUI>()[0];
    // The extra references keep both windows alive after the view lets go of them; they are
    // balanced by the releases at the end.
    question->retain();
    result->retain();
    view->removeFromParent();
    runPasses(1);
    // The view clears both delegates as it leaves. This is what keeps the close, the late names,
    // the passing time and the exit below from reaching a view that is gone.
    EXPECT_EQ(question->GetDelegate(), nullptr);
    EXPECT_EQ(result->GetDelegate(), nullptr);
    question->onClickClose(nullptr);
    NamesReply(wire_.lookups[0].requestId, {{31, "王小明", 1}});
    advance(5.5);
    result->Exit();
    EXPECT_TRUE(stage_.log.empty());
    question->removeFromParent();
    question->release();
    result->removeFromParent();
    result->release();
    runPasses(3);  // the picture's download ends with nobody waiting for it
}

// The walk maps of the rooms follow their plan, and each answer area of the room's row is open floor.
TEST(MagicCubeRooms, TheAnswerAreasAreOpenFloor) {
    // There is no fixture here, so the engine, the resource root and the resource prefix are set
    // up in the test itself.
    engine::testing::EngineScope engine;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    ResourceUtil::setFileNamePath("res/");
    // The configuration is read while the search path is still "res"; the loop then points the
    // path at one room after another.
    GameConfigUtil::Init();
    for (int sid : {100013, 100007, 100015}) {
        SCOPED_TRACE(sid);
        // Each room's map has the same file name, so the search path decides which one is loaded.
        engine::FileUtils::getInstance()->setSearchPaths({"res/stage/" + std::to_string(sid)});
        NiPointer<stage::Map> map = new stage::Map;
        ASSERT_TRUE(map->Init("map.jpg"));
        // Gives the plan's answer for one pixel. Points outside 1280 x 720 count as closed, which
        // also keeps the index inside the plan.
        auto open = [](int x, int y) {
            if (x < 0 || y < 0 || x >= 1280 || y >= 720) return false;
            return magiccubetest::kRoomPlan[y / magiccubetest::kRoomPlanPixels]
                                           [x / magiccubetest::kRoomPlanPixels] == '.';
        };
        // Differences are counted rather than asserted one by one, so a shifted map gives one
        // failure for the room and not thousands.
        int mismatches = 0;
        for (int row = 0; row < map->GetRowCount(); ++row) {
            for (int column = 0; column < map->GetColumnCount(); ++column) {
                const int x = column * 10;
                const int y = row * 10;
                // A cell is 10 pixels wide and is open when its middle and all four corners are.
                // In a cell at x 1270 the right corners lie at 1280, outside the plan, so the
                // cells along the right edge are expected closed, and those along the bottom edge
                // likewise.
                const bool expected = open(x + 5, y + 5) && open(x, y) && open(x + 10, y) && open(x, y + 10) &&
                                      open(x + 10, y + 10);
                if (map->IsWalkable(x + 5, y + 5) != expected) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);

        const tinyxml2::XMLElement* row = GameConfigUtil::GetMagicCubeSceneBase(sid);
        ASSERT_NE(row, nullptr);
        for (const char* name : {"rect_a", "rect_b", "rect_c", "rect_d"}) {
            SCOPED_TRACE(name);
            // An area is written as left, top, right and bottom, separated by commas.
            const std::vector<std::string> items = Vesk::explode(",", row->Attribute(name));
            ASSERT_EQ(items.size(), 4u);
            const int x1 = Vesk::atoi(items[0].c_str()), y1 = Vesk::atoi(items[1].c_str());
            const int x2 = Vesk::atoi(items[2].c_str()), y2 = Vesk::atoi(items[3].c_str());
            // A step of 10 is one cell, so the walk looks into the cells from corner to corner.
            // The first closed point ends the test and is named in the message.
            for (int y = y1; y <= y2; y += 10) {
                for (int x = x1; x <= x2; x += 10) {
                    ASSERT_TRUE(map->IsWalkable(x, y)) << x << "," << y;
                }
            }
        }
    }
    // The prefix is global state, so it is put back for the tests that follow.
    ResourceUtil::setFileNamePath("");
}

}  // namespace
