/*
 * Feeds the lesson map canned server replies and then taps, drags and steps it frame by frame to
 * check what it shows and reports. The reply parser and the page layout are plain static calls and
 * are tested without a scene. For the rest, the fixture queues a reply on the recording transport,
 * puts a map on the scene and runs until nothing is pending, so a test starts from a settled
 * screen. The map reports through its delegate, which here writes strings into one list; comparing
 * that list checks both the content and the order of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LessonsTestKit.h"
#include "classroom/SelectGameUI.h"
#include "engine/base/KeyValueStore.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/Quiz.h"
#include "vesk/Vesk.h"

using engine::network::RecordingTransport;
using lessonstest::LessonsTest;
using Strings = std::vector<std::string>;

namespace {

// Turns every delegate callback into one string, so a test can compare a whole sequence at once.
// For a beaten monster just the score is kept; the other two arguments are dropped.
struct MapRecorder : SelectGameUI::IDelegate {
    void SendFinishStudy(int extra) override { calls.push_back("finish " + std::to_string(extra)); }
    void SendGotFullMarks(int extra) override { calls.push_back("full " + std::to_string(extra)); }
    void SendBeatMonsterNumber(int, int score, int) override { calls.push_back("beat " + std::to_string(score)); }
    void OnSelectGameUIClosed() override { calls.push_back("closed"); }
    void Exit() override { calls.push_back("exit"); }
    Strings calls;
};

// A reply of lessons, each a list of (game id, count).
std::string Games(const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>>& lessons) {
    std::string out;
    for (const auto& lesson : lessons) {
        std::string games;
        for (const auto& game : lesson.second) {
            // The comma depends on whether something was written before, so the first game gets
            // none: (100, 1) and (200, 2) give two objects with one comma between them. A lesson
            // without games still gets an empty Value array.
            games += (games.empty() ? "" : ",") + std::string(R"({"GameID":)") + std::to_string(game.first) +
                     R"(,"PointName":"点)" + std::to_string(game.first) + R"(","Count100":)" +
                     std::to_string(game.second) + "}";
        }
        out += (out.empty() ? "" : ",") + std::string(R"({"Key":")") + lesson.first + R"(","Value":[)" + games + "]}";
    }
    return R"({"ResultCode":1,"Value":[)" + out + "]}";
}

// Lesson a gives a signpost and game 100, then 33945 ends it, so 200 is never read. Lesson b is
// unaffected and gives a signpost and game 300: four entries in all. Signposts carry game id 0 and
// the key of their lesson.
TEST(GameListReplyTest, SignpostsComeBeforeTheirGamesAndALessonStopsAt33945) {
    CUtlVector<SelectGameUI::game_info_t> games;
    EXPECT_EQ(SelectGameUI::ReadGames(Games({{"a", {{100, 1}, {33945, 0}, {200, 2}}}, {"b", {{300, 5}}}}), games), 4);
    std::vector<int> ids;
    for (const auto& game : games) {
        ids.push_back(game.gameId);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 100, 0, 300}));
    EXPECT_EQ(games[0].key, "a");
    EXPECT_EQ(games[1].pointName, "点100");
    EXPECT_EQ(games[3].count100, 5);
    // The result tells two kinds of bad reply apart: 0 for a refused reply or a Value that is not
    // an array, -1 for a body whose root is not an object.
    EXPECT_EQ(SelectGameUI::ReadGames(R"({"ResultCode":0,"Value":[]})", games), 0);
    EXPECT_EQ(SelectGameUI::ReadGames(R"({"ResultCode":1,"Value":{}})", games), 0);
    EXPECT_EQ(SelectGameUI::ReadGames("[]", games), -1);
    // The 7 counts as a lesson without games and gives one signpost; the second element gives a
    // signpost and one game for the 8. That makes three.
    EXPECT_EQ(SelectGameUI::ReadGames(R"({"ResultCode":1,"Value":[7,{"Key":1,"Value":[8]}]})", games), 3)
        << "odd elements read as empty ones";
}

// A page has four slots and -1 marks an empty one. The first page takes at most two entries, in
// its last two slots, and a single entry goes into the very last. Later pages fill from the first
// slot, so seven entries split into 2, 4 and 1.
TEST(GameMapLayoutTest, EntriesFillTheSlotsPageByPage) {
    struct Case {
        int entries;
        std::vector<std::vector<int>> pages;
    };
    const Case cases[] = {
        {1, {{-1, -1, -1, 0}}},
        {2, {{-1, -1, 0, 1}}},
        {3, {{-1, -1, 0, 1}, {2, -1, -1, -1}}},
        {7, {{-1, -1, 0, 1}, {2, 3, 4, 5}, {6, -1, -1, -1}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        const CUtlVector<CUtlVector<int>> pages = SelectGameUI::LayOutPages(c.entries);
        std::vector<std::vector<int>> got;
        for (const CUtlVector<int>& page : pages) {
            got.emplace_back(page.begin(), page.end());
        }
        EXPECT_EQ(got, c.pages) << c.entries;
    }
}

// The recorder belongs to the fixture, and gtest builds a new fixture for each test, so the call
// list starts empty.
class GameMapTest : public LessonsTest {
protected:
    SelectGameUI* Open(const std::string& reply, bool firstVisit = false, const std::string& unitName = "第一单元") {
        // The stored flag means that the guide has been seen, hence the negation.
        engine::KeyValueStore::getInstance()->setBoolForKey(SelectGameUI::kGuideKey, !firstVisit);
        // The reply has to be queued before Init, whose request is answered while the loop below
        // runs.
        m_transport->Push("GetGameListByMultTextId", RecordingTransport::Reply(200, reply));
        SelectGameUI* map = SelectGameUI::CreateUI(&recorder);
        CUtlVector<SelectGameUI::title_info_t> titles;
        titles.AddToTail({"a", "第1课"});
        titles.AddToTail({"b", "第2课"});
        // The key a appears twice on purpose: one signpost then has two titles to show.
        titles.AddToTail({"a", "第1课（续）"});
        scene->addChild(map);
        map->Init(titles, unitName, 1);
        // EXPECT is needed here, because the ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(RunUntilIdle());
        return map;
    }
    MapRecorder recorder;
};

// Keys are joined as given, so the repeated a is sent twice.
TEST_F(GameMapTest, TheRequestJoinsTheLessonsAndASignpostShowsEveryMatchingTitle) {
    SelectGameUI* map = Open(Games({{"a", {{100, 0}}}}));
    EXPECT_EQ(Urls()[0],
              "http://iface.test/GameGroupInterface/InterBusi/GetGameListByMultTextId?textId=a,b,a&userid=10001"
              "&include2to3=yes");
    // The reply becomes two entries, but a signpost is no stone. By the layout rule, two entries
    // take slots 2 and 3 of the first page, which is why the signpost is sought in Node_2 and the
    // game in Node_3.
    EXPECT_EQ(map->GetStones().Count(), 1);
    engine::Node* signpostSlot = engine::testing::findNode("Node_2");
    ASSERT_NE(signpostSlot, nullptr);
    EXPECT_EQ(signpostSlot->getChildrenCount(), 2u) << "two titles with the key a";
    EXPECT_EQ(engine::testing::find<engine::ui::Text>("Node_3/star/bg/txt")->getString(), "点100");
}

TEST_F(GameMapTest, NoGameShowsTheDialogAndTheEmptyMapCanBeClosed) {
    Open(R"({"ResultCode":1,"Value":[]})");
    ASSERT_EQ(host::EngineJavaHelper::Shown().size(), 1u);
    EXPECT_EQ(host::EngineJavaHelper::Shown()[0].message, SelectGameUI::kNoGame);
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(recorder.calls, Strings{"closed"});
}

// The limit is 50 inclusive: 50 letters keep size 30 and 51 drop to 20. Plain letters are used at
// the limit because each takes exactly one byte.
TEST_F(GameMapTest, TheUnitNameTakesTheSmallerFontPastFiftyBytes) {
    const struct {
        std::string name;
        float font;
    } cases[] = {{"第一单元", 30}, {std::string(50, 'a'), 30}, {std::string(51, 'a'), 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectGameUI* map = Open(Games({{"a", {{100, 0}}}}), false, c.name);
        auto* title = engine::testing::find<engine::ui::Text>("bgTitle/txtTitle", map);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), c.name);
        EXPECT_EQ(title->getFontSize(), c.font);
        map->removeFromParent();
        engine::testing::runPasses(1);
    }
}

// A result code of 0 brings the dialog even though the reply holds a lesson. A reply that cannot
// be read as an object leaves a map without stones and says nothing.
TEST_F(GameMapTest, ARefusedReplyShowsTheDialogABrokenOneNothingAndAFailedRequestLeaves) {
    const struct {
        const char* reply;
        bool dialog;
    } cases[] = {{R"({"ResultCode":0,"Value":[{"Key":"a","Value":[]}]})", true}, {"[1]", false}, {"not json", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Shown dialogs add up until cleared, so without this the count would include those of the
        // previous round.
        host::EngineJavaHelper::Clear();
        SelectGameUI* map = Open(c.reply);
        EXPECT_EQ(host::EngineJavaHelper::Shown().size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(host::EngineJavaHelper::Shown()[0].message, SelectGameUI::kNoGame);
            ASSERT_TRUE(host::EngineJavaHelper::Click(0));
        }
        EXPECT_EQ(map->GetStones().Count(), 0);
        EXPECT_TRUE(recorder.calls.empty());
        map->removeFromParent();
        engine::testing::runPasses(1);
    }

    host::EngineJavaHelper::Clear();
    for (int i = 0; i < 3; ++i) {
        m_transport->Push("GetGameListByMultTextId", RecordingTransport::Failure("timed out"));
    }
    SelectGameUI* map = SelectGameUI::CreateUI(&recorder);
    scene->addChild(map);
    // An empty title list does not hold the request back; the dialogs below come from its failure.
    map->Init(CUtlVector<SelectGameUI::title_info_t>(), "第一单元", 1);
    ASSERT_TRUE(RunUntilIdle());
    // No network: the loading overlay's two dialogs, then the way out of the lessons.
    for (int dialog = 0; dialog < 2; ++dialog) {
        ASSERT_EQ(host::EngineJavaHelper::Shown().size(), static_cast<size_t>(dialog + 1));
        // Nothing may be reported before the second dialog has been answered.
        EXPECT_TRUE(recorder.calls.empty());
        ASSERT_TRUE(host::EngineJavaHelper::Click(0));
        ASSERT_TRUE(RunUntilIdle());
    }
    EXPECT_EQ(recorder.calls, Strings{"exit"});
}

TEST_F(GameMapTest, AFullMarksResultLightsAStarAndTheThirdCelebrates) {
    SelectGameUI* map = Open(Games({{"a", {{100, 2}, {200, 5}}}}));
    ASSERT_EQ(map->GetStones().Count(), 2);
    SelectGameUI::StarItem* two = map->GetStones()[0];
    SelectGameUI::StarItem* five = map->GetStones()[1];
    EXPECT_EQ(two->GetStars(), 2);
    EXPECT_EQ(five->GetStars(), 3) << "at most three";
    // Created after the map has opened, so that it hears just what the two updates cause.
    engine::testing::SoundRecorder sounds;
    // Game 200 already shows three stars, so a higher count changes nothing and plays no sound.
    // Game 100 goes from 2 to 3, which is a new star and the last one.
    map->UpdateFullMarks(200);
    EXPECT_TRUE(sounds.records().empty()) << "a count of 5 raised shows nothing new";
    map->UpdateFullMarks(100);
    EXPECT_EQ(two->GetStars(), 3);
    ASSERT_EQ(sounds.records().size(), 1u);
    EXPECT_NE(sounds.records()[0].find("sound/get_star.mp3"), std::string::npos);
    engine::testing::advance(0.8);  // "GetStar" ends: the celebration
    ASSERT_GE(sounds.records().size(), 2u);
    EXPECT_NE(sounds.records()[1].find("sound/all_star.mp3"), std::string::npos);
    // Index 1 is game 100: the game list includes the signpost at index 0, while the list of
    // stones does not.
    EXPECT_EQ(map->GetGames()[1].count100, 3);
}

TEST_F(GameMapTest, TheBackKeyWaitsForAnOpenSessionWhicheverWayItEnds) {
    SelectGameUI* map = Open(Games({{"a", {{101, 0}}}}));
    // The empty body makes the session fail to load, which gives the test a way to end it without
    // playing.
    m_transport->Always("GameInterface_v3", RecordingTransport::Reply(200, ""));
    // A tap on the stone while the list is touched starts a session.
    ASSERT_TRUE(engine::testing::tap("btn"));
    EXPECT_TRUE(map->IsQuizOpen());
    map->OnBackKeyDown();
    EXPECT_TRUE(recorder.calls.empty()) << "ignored while the session is open";
    // The session ends without a pass (here: its loading error's way out).
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(host::EngineJavaHelper::Click(1));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(map->IsQuizOpen()) << "the session's end opens the back key again";
    map->OnBackKeyDown();
    EXPECT_EQ(recorder.calls, Strings{"closed"});
}

// The distance counts from where the touch began, not from one move to the next. The steps 6 and 5
// are both short, yet together they reach 11 and cancel the tap; 5 and 5 reach exactly 10 and
// still open the game.
TEST_F(GameMapTest, ADragOfMoreThanTenPointsStartsNoGame) {
    SelectGameUI* map = Open(Games({{"a", {{101, 0}}}}));
    const engine::Vec2 at = engine::testing::worldCenter(engine::testing::findNode("btn"));
    engine::testing::drag(at, {at + engine::Vec2(6, 0), at + engine::Vec2(11, 0)});
    EXPECT_FALSE(map->IsQuizOpen());
    engine::testing::drag(at, {at + engine::Vec2(5, 0), at + engine::Vec2(10, 0)});
    EXPECT_TRUE(map->IsQuizOpen()) << "10 points is still a tap";
}

TEST_F(GameMapTest, TheMascotWalksHomeFivePointsAFrameAndFollowsTheMap) {
    SelectGameUI* map = Open(Games({{"a", {{100, 0}}}}));
    engine::Node* mascot = map->GetMascot();
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->getPositionX(), 0);
    const float middle = 1136 * 0.5f;
    // A time step of zero still moves the mascot by 5, so the walk goes by frames and not by
    // seconds.
    map->Update(0.0f);
    EXPECT_EQ(mascot->getPositionX(), 5);
    EXPECT_EQ(mascot->getScaleX(), 1.0f) << "facing the middle";
    // The middle is at 568, which takes 114 frames of 5 points. The 200 frames leave plenty over
    // and show that it stops there instead of running past.
    for (int i = 0; i < 200; ++i) {
        map->Update(1.0f / 60);
    }
    EXPECT_EQ(mascot->getPositionX(), middle);
    engine::Node* particles = engine::testing::findNode("particleContainer");
    ASSERT_NE(particles, nullptr);
    EXPECT_GE(particles->getChildrenCount(), 4u) << "ground particles on the way";

    // While the map is dragged the mascot keeps its place on it, within the screen and 100 points more.
    engine::ui::ListView* list = map->GetList();
    const engine::Vec2 at(500, 100);
    // The touch stays down through both moves, since the mascot follows the map while the list is
    // touched.
    engine::testing::touch(engine::EventTouch::Phase::Began, at);
    list->setInnerContainerPosition(engine::Vec2(-5000, 0));
    map->Update(1.0f / 60);
    // Moving with the map would take it from 568 to far beyond the left edge, so the limit of -100
    // applies; the way back is cut at 1236.
    EXPECT_EQ(mascot->getPositionX(), -100.0f);
    list->setInnerContainerPosition(engine::Vec2(5000, 0));
    map->Update(1.0f / 60);
    EXPECT_EQ(mascot->getPositionX(), 1136 + 100.0f);
    engine::testing::touch(engine::EventTouch::Phase::Ended, at);
}

// The list is disabled during the walk, so the child cannot scroll or start a game before the
// guide ends. The end of the walk also stores the flag, which Open had set to false.
TEST_F(GameMapTest, AFirstVisitWalksInWithTheGuideStar) {
    SelectGameUI* map = Open(Games({{"a", {{100, 0}}}}), true);
    EXPECT_NE(engine::testing::findNode("playerContainer/star"), nullptr);
    EXPECT_FALSE(map->GetList()->isEnabled());
    engine::testing::advance(2.9);
    EXPECT_EQ(engine::testing::findNode("playerContainer/star"), nullptr);
    EXPECT_TRUE(map->GetList()->isEnabled());
    EXPECT_EQ(map->GetMascot()->getPositionX(), 1136 * 0.5f);
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey(SelectGameUI::kGuideKey, false));
}

}  // namespace
