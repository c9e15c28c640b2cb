/*
 * Drives the unit picker with scripted HTTP replies: the course list fills the units and their
 * points, a tapped point asks for its games, and a tapped game card starts a quiz that reports
 * back through the picker to the board. A reply is queued on the recording transport before the
 * action that requests it and takes effect when RunUntilIdle runs. Board keeps the reports as
 * text, while Told names the dialog on show. The parsers and the title shortening are also tested
 * directly, without a picker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TeachingTestKit.h"
#include "engine/2d/Layer.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/Quiz.h"
#include "stage/teaching/SelectUnitUI.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"

using engine::network::RecordingTransport;
using teachingtest::TeachingTest;
using Strings = std::vector<std::string>;

namespace {

// Turns each report into one string with its arguments, so a single comparison covers which calls
// came, in what order and how often.
struct Board : SelectUnitUI::IDelegate {
    void SendFinishStudy(int value) override { calls.push_back("finish " + std::to_string(value)); }
    void SendGotFullMarks(int value) override { calls.push_back("full " + std::to_string(value)); }
    void SendBeatMonsterNumber(int kind, int score, int value) override {
        calls.push_back("beat " + std::to_string(kind) + " " + std::to_string(score) + " " + std::to_string(value));
    }
    void OnSelectUnitUIClosed() override { calls.push_back("closed"); }
    Strings calls;
};

CUtlVector<std::string> Codes(const Strings& codes) {
    CUtlVector<std::string> out;
    for (const std::string& code : codes) {
        out.AddToTail(code);
    }
    return out;
}

// Two units: "第一单元 识字" with points p1 and p2, "第二单元" with p3.
const char* const kUnits = R"({"ResultCode":1,"Value":{"ClassItems":[
    {"Name":"第一单元 识字","Children":[{"Id":"p1","Name":"第1课"},{"Id":"p2","Name":"第2课"}]},
    {"Name":"第二单元","Children":[{"Id":"p3","Name":"第3课"}]}]}})";

// Builds a game list reply with one game for each count. Game i is named with its index and has
// the id 100 + i, and just the first is marked as studied. Games({0, 1, 5}) thus gives the ids
// 100, 101 and 102 with those counts.
std::string Games(const std::vector<int>& counts) {
    std::string games;
    for (size_t i = 0; i < counts.size(); ++i) {
        games += (i ? "," : "") + std::string(R"({"PointName":"游戏)") + std::to_string(i) + R"(","GameID":)" +
                 std::to_string(100 + i) + R"(,"Count100":)" + std::to_string(counts[i]) + R"(,"IsStudy":)" +
                 (i == 0 ? "true" : "false") + "}";
    }
    return R"({"ResultCode":1,"Value":[)" + games + "]}";
}

// Gives the text of the dialog on show, "" when there is no dialog cover, and "other" for a dialog
// with none of the known texts. Tests rely on "" to prove that a dialog has closed.
std::string Told() {
    CoverLayer* cover = ModalAlertDialog::GetDialogCover();
    if (!cover) {
        return "";
    }
    // The loop returns on its first match, so it serves as a check that such a text exists under
    // the cover.
    for (engine::Node* node : engine::testing::findAll("text:正在加载单元列表", cover)) {
        (void)node;
        return "正在加载单元列表";
    }
    for (engine::Node* node : engine::testing::findAll("text:正在加载游戏列表", cover)) {
        (void)node;
        return "正在加载游戏列表";
    }
    return engine::testing::findNode("text:" + std::string(SelectUnitUI::kNoGame), cover) ? SelectUnitUI::kNoGame
                                                                                             : "other";
}

class UnitPickerTest : public TeachingTest {
protected:
    // Kept to the end of the test unless asked not to.
    SelectUnitUI* Open(const Strings& codes, int subject = 1, bool keep = true) {
        SelectUnitUI* picker = SelectUnitUI::CreateUI(&board);
        if (keep) {
            Keep(picker);
        }
        EXPECT_NE(picker, nullptr);
        // On a screen of its own, as on the board; the busy dialogs go on the scene's top layer.
        if (!screen) {
            screen = engine::Layer::create();
            scene->addChild(screen);
        }
        screen->addChild(picker);
        // By the time this returns, the unit request is out and its busy dialog is up. The reply
        // waits for RunUntilIdle, so a test can look at the state in between.
        picker->Init(Codes(codes), subject);
        return picker;
    }
    // Opened on the units of kUnits, the first unit chosen.
    SelectUnitUI* OpenOnUnits(int subject = 1) {
        // Queued before Open, because Init sends the request at once. Two codes give the picker
        // both of its terms.
        m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, kUnits));
        SelectUnitUI* picker = Open({"g1a", "g1b"}, subject);
        EXPECT_TRUE(RunUntilIdle());
        return picker;
    }
    // An index past the end gives null, which PointButton passes on and TapNode turns into false.
    // A missing cell thus shows up as a failed check, not as a crash.
    static engine::ui::Widget* PointCell(SelectUnitUI* picker, size_t j) {
        const auto& cells = picker->GetPointList()->getItems();
        return j < cells.size() ? cells[j] : nullptr;
    }
    static engine::ui::Button* PointButton(SelectUnitUI* picker, size_t j) {
        engine::ui::Widget* cell = PointCell(picker, j);
        return cell ? engine::testing::find<engine::ui::Button>("Button_1", cell) : nullptr;
    }
    static bool TapNode(engine::Node* node) {
        if (!node) {
            return false;
        }
        // Taps the screen at the node's centre instead of calling its handler, so whatever lies
        // above the node can still take the touch.
        engine::testing::tapAt(engine::testing::worldCenter(node));
        return true;
    }
    // Opened on kUnits with the games of point j of the first unit shown.
    SelectUnitUI* OpenOnGames(const std::vector<int>& counts, size_t j = 0) {
        // Two requests run one after the other: the units are loaded first, since the point's
        // button exists only once they have arrived.
        SelectUnitUI* picker = OpenOnUnits();
        m_transport->Push("GetGameList", RecordingTransport::Reply(200, Games(counts)));
        EXPECT_TRUE(TapNode(PointButton(picker, j)));
        EXPECT_TRUE(RunUntilIdle());
        return picker;
    }
    Board board;
    engine::Layer* screen = nullptr;
};

TEST_F(UnitPickerTest, OneCodeHidesTheTermButtonsAndAsksAtOnceWithEncodedValues) {
    SelectUnitUI* picker = Open({"g1 a&b"});
    EXPECT_FALSE(engine::testing::findNode("TermButton_1")->isVisible());
    EXPECT_FALSE(engine::testing::findNode("TermButton_2")->isVisible());
    ASSERT_EQ(Urls().size(), 1u);
    // Without encoding, the ampersand would end gradeCode and start another parameter. A space
    // goes out as %20 and the ampersand as %26.
    EXPECT_EQ(Urls()[0], "http://iface.test/gamegroupinterface/GetCoursesList.ashx?gradeCode=g1%20a%26b");
    EXPECT_EQ(Told(), "正在加载单元列表");
    // No reply has been let in yet, so the request is still held.
    EXPECT_NE(picker->GetUnitRequest(), nullptr);

    // The game list names the point and the account, both encoded.
    actor->SetUserIdText("u+1");
    // Called directly with an id that needs encoding: the slash becomes %2F, and the plus in the
    // account becomes %2B, as a bare plus could be read as a space.
    picker->ReqGameConfigData("7/1 x");
    EXPECT_EQ(Urls().back(), "http://iface.test/gamegroupinterface/GetGameList.ashx?textId=7%2F1%20x&userid=u%2B1");
}

TEST_F(UnitPickerTest, TheUnitsAndTheFirstUnitsPointsShowWithShortTitles) {
    SelectUnitUI* picker = OpenOnUnits();
    EXPECT_EQ(Told(), "") << "the reply closed the busy dialog";
    EXPECT_TRUE(engine::testing::findNode("TermButton_1")->isVisible());
    EXPECT_FALSE(engine::testing::find<engine::ui::Widget>("TermButton_1")->isBright()) << "the current term";
    EXPECT_TRUE(engine::testing::find<engine::ui::Widget>("TermButton_2")->isBright());
    const auto& units = picker->GetUnitList()->getItems();
    ASSERT_EQ(units.size(), 2u);
    auto* first = engine::testing::find<engine::ui::Button>("Button_1", units[0]);
    // The button carries the shortened title while Text_Unit shows the full name.
    EXPECT_EQ(first->getTitleText(), "第一单元...");
    // The chosen entry is the one that is not bright; terms and units both follow this rule.
    EXPECT_FALSE(first->isBright()) << "the chosen unit";
    EXPECT_EQ(engine::testing::find<engine::ui::Text>("Text_Unit")->getString(), "第一单元 识字");
    ASSERT_EQ(picker->GetPointList()->getItems().size(), 2u);
    EXPECT_EQ(PointButton(picker, 1)->getTitleText(), "第2课");

    ASSERT_TRUE(TapNode(engine::testing::find<engine::ui::Button>("Button_1", units[1])));
    EXPECT_EQ(picker->GetUnit(), 1);
    // This button was found before the tap and is read again after it, so choosing a unit must
    // update the existing unit buttons, not rebuild them.
    EXPECT_TRUE(first->isBright());
    ASSERT_EQ(picker->GetPointList()->getItems().size(), 1u);
    EXPECT_EQ(PointButton(picker, 0)->getTitleText(), "第3课");

    // The other term: both lists emptied, its units asked for.
    m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, R"({"ResultCode":1,"Value":{"ClassItems":[]}})"));
    ASSERT_TRUE(engine::testing::tap("TermButton_2"));
    EXPECT_EQ(Urls().back(), "http://iface.test/gamegroupinterface/GetCoursesList.ashx?gradeCode=g1b");
    // Checked before the reply is let in: the old units go as soon as the term is tapped, not when
    // the new ones arrive.
    EXPECT_TRUE(picker->GetUnitList()->getItems().empty());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(picker->GetTerm(), 1);
    EXPECT_FALSE(engine::testing::find<engine::ui::Widget>("TermButton_2")->isBright());
}

TEST(CoursesReplyTest, UnitsArePointsOfTheElementsWithChildren) {
    struct Case {
        std::string reply;
        int result;
        Strings units;   // "name: id/name, ..."
    };
    // A reply that is read gives its number of units, and a ResultCode of 0 gives 0. A body that
    // is cut short, is no object, or has no array in ClassItems gives -1.
    const Case cases[] = {
        {kUnits, 2, {"第一单元 识字: p1/第1课, p2/第2课", "第二单元: p3/第3课"}},
        {R"({"ResultCode":0,"Value":{"ClassItems":[{"Name":"a","Children":[]}]}})", 0, {}},
        {R"({"ResultCode":1,"Value":{"ClassItems":{}}})", -1, {}},
        {R"({"ResultCode":1,"Value":[]})", -1, {}},
        {R"([1,2])", -1, {}},
        {R"({"ResultCode":1,"Value":{"ClassItems":[)", -1, {}},
        // No "Children": no unit; "Children" that is no list: a unit without points; a numeric id as its
        // decimal text; fields of another type as "".
        {R"({"ResultCode":1,"Value":{"ClassItems":[{"Name":"skip"},{"Name":"empty","Children":7},
            {"Name":5,"Children":[{"Id":7001,"Name":"n"},{"Id":true,"Name":[]},3]}]}})",
         2, {"empty: ", ": 7001/n, /, /"}},
    };
    for (const Case& c : cases) {
        CUtlVector<SelectUnitUI::unit_info_t> units;
        EXPECT_EQ(SelectUnitUI::ReadUnits(c.reply, units), c.result) << c.reply;
        Strings got;
        for (const auto& unit : units) {
            std::string line = unit.name + ": ";
            // A unit without points leaves nothing after the colon, as in "empty: ". A point whose
            // fields have unusable types still counts and shows as a lone slash.
            for (int j = 0; j < unit.points.Count(); ++j) {
                line += (j ? ", " : "") + unit.points[j].first + "/" + unit.points[j].second;
            }
            got.push_back(line);
        }
        EXPECT_EQ(got, c.units) << c.reply;
    }
}

TEST(PointGamesReplyTest, GamesTakeOnlyTheRightTypes) {
    CUtlVector<SelectUnitUI::game_info_t> games;
    // The result counts every element of the array, so even the bare 5 keeps a place, with default
    // values. Nothing is converted: "104" as an id gives 0, and 1 or "true" for IsStudy gives
    // false. ReadUnits differs here, as it accepts a numeric id and turns it into text.
    EXPECT_EQ(SelectUnitUI::ReadGames(R"({"ResultCode":1,"Value":[
        {"PointName":"认一认","GameID":101,"Count100":2,"IsStudy":true},
        {"PointName":"b","GameID":102,"IsStudy":1},
        {"PointName":"c","GameID":103,"IsStudy":"true"},
        {"PointName":7,"GameID":"104","Count100":"3"},
        5]})", games), 5);
    struct Expected {
        std::string name;
        int id;
        int count;
        bool studied;
    };
    const Expected expected[] = {{"认一认", 101, 2, true}, {"b", 102, 0, false}, {"c", 103, 0, false},
                                 {"", 0, 0, false}, {"", 0, 0, false}};
    ASSERT_EQ(games.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(games[i].pointName, expected[i].name) << i;
        EXPECT_EQ(games[i].gameId, expected[i].id) << i;
        EXPECT_EQ(games[i].count100, expected[i].count) << i;
        EXPECT_EQ(games[i].studied, expected[i].studied) << i;
    }
    // The same list is passed in again while it still holds five games. A refusal, an empty array
    // and a Value of the wrong type all give 0; -1 is left for text that does not parse or is no
    // object at the top.
    EXPECT_EQ(SelectUnitUI::ReadGames(R"({"ResultCode":1,"Value":[]})", games), 0);
    EXPECT_EQ(SelectUnitUI::ReadGames(R"({"ResultCode":0,"Value":[{"GameID":1}]})", games), 0);
    EXPECT_EQ(SelectUnitUI::ReadGames(R"({"ResultCode":1,"Value":{}})", games), 0);
    EXPECT_EQ(SelectUnitUI::ReadGames("[]", games), -1);
    EXPECT_EQ(SelectUnitUI::ReadGames("{", games), -1);
}

TEST(UnitTitleTest, EnglishKeepsTwoWordsOthersFourCharacters) {
    // Subject 2 cuts after the second space, which stays: "Unit 1 Hello world" becomes "Unit 1
    // ...". The others count characters, not bytes: a, b, a two-byte and a four-byte character
    // make four characters in eight bytes, so no character is split. The dots are added even when
    // nothing was cut, and to an empty name.
    const struct {
        int subject;
        std::string name;
        std::string title;
    } cases[] = {
        {2, "Unit 1 Hello world", "Unit 1 ..."},
        {2, "Hello", "Hello..."},
        {1, "第一单元识字", "第一单元..."},
        {3, "识字", "识字..."},
        {1, "ab\xC3\xA9\xF0\x9F\x98\x80xyz", "ab\xC3\xA9\xF0\x9F\x98\x80..."},
        {4, "", "..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectUnitUI::FilterUnitName(c.subject, c.name), c.title) << c.name;
    }
}

TEST_F(UnitPickerTest, ThreeGamesUnfoldUnderTheirPointTwoCardsARow) {
    SelectUnitUI* picker = OpenOnGames({0, 1, 5});
    EXPECT_EQ(Urls().back(), "http://iface.test/gamegroupinterface/GetGameList.ashx?textId=p1&userid=10001");
    engine::ui::Widget* cell = PointCell(picker, 0);
    ASSERT_NE(cell, nullptr);
    engine::Node* panel = cell->getChildByTag(SelectUnitUI::kPanelTag);
    ASSERT_NE(panel, nullptr);
    // Three cards need two rows, which make 580. A single row is 280 high, so each further row
    // adds 300.
    EXPECT_EQ(panel->getContentSize(), engine::Size(780, 580));
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(cell->getContentSize().height, 100 + 580) << "the point's cell grew by the panel";
    // The panel sits at the bottom of the cell, so the point's own part has to move up by the
    // panel's height to stay above it.
    EXPECT_EQ(PointButton(picker, 0)->getParent()->getPositionY(), 580) << "the point stays on top";
    EXPECT_EQ(PointCell(picker, 1)->getChildByTag(SelectUnitUI::kPanelTag), nullptr);

    ASSERT_EQ(panel->getChildrenCount(), 3u);
    struct Card {
        engine::Vec2 at;
        std::vector<bool> stars;
        bool full;
        bool played;
    };
    // Rows fill from the top left: the first two cards share y 450, and the third starts the next
    // row 300 lower. The stars follow the count and stop at three, so 5 lights the same three as 3
    // would. Image_100 shows from a count of 1, and the played mark belongs to the one game that
    // Games marks as studied.
    const Card cards[] = {
        {{190, 450}, {false, false, false}, false, true},
        {{570, 450}, {true, false, false}, true, false},
        {{190, 150}, {true, true, true}, true, false},
    };
    for (int i = 0; i < 3; ++i) {
        // The cards stand in the order of the reply, which lets index i pick both the card and
        // what is expected of it.
        engine::Node* card = panel->getChildren()[i];
        EXPECT_EQ(card->getPosition(), cards[i].at) << i;
        std::vector<bool> stars;
        for (int k = 1; k <= 3; ++k) {
            stars.push_back(card->getChildByName("star_" + std::to_string(k))->isVisible());
        }
        EXPECT_EQ(stars, cards[i].stars) << i;
        EXPECT_EQ(card->getChildByName("Image_100")->isVisible(), cards[i].full) << i;
        EXPECT_EQ(card->getChildByName("Image_played")->isVisible(), cards[i].played) << i;
        EXPECT_EQ(engine::testing::find<engine::ui::Text>("Text_1", card)->getString(), "游戏" + std::to_string(i));
    }
}

TEST_F(UnitPickerTest, TheOpenPointDoesNothingAnotherPointRebuildsTheList) {
    SelectUnitUI* picker = OpenOnGames({1, 2});
    // Later checks compare with this count, so the requests made while opening do not matter.
    const size_t asked = Urls().size();
    ASSERT_TRUE(TapNode(PointButton(picker, 0)));
    EXPECT_EQ(Urls().size(), asked) << "its panel is open";
    EXPECT_EQ(Told(), "");

    m_transport->Push("GetGameList", RecordingTransport::Reply(200, Games({3})));
    ASSERT_TRUE(TapNode(PointButton(picker, 1)));
    EXPECT_EQ(Urls().size(), asked + 1);
    EXPECT_EQ(Urls().back(), "http://iface.test/gamegroupinterface/GetGameList.ashx?textId=p2&userid=10001");
    ASSERT_TRUE(RunUntilIdle());
    // The point changes together with the list. Cells are looked up again from here on, because
    // the rebuilt list need not hold the earlier ones.
    EXPECT_EQ(picker->GetPoint(), 1);
    EXPECT_EQ(PointCell(picker, 0)->getChildByTag(SelectUnitUI::kPanelTag), nullptr) << "the old panel is gone";
    engine::Node* panel = PointCell(picker, 1)->getChildByTag(SelectUnitUI::kPanelTag);
    ASSERT_NE(panel, nullptr);
    // One game fills one row, so the panel takes the height of 280.
    EXPECT_EQ(panel->getContentSize(), engine::Size(780, 280));
}

TEST_F(UnitPickerTest, APointWithoutGamesSaysSoAndKeepsThePoints) {
    SelectUnitUI* picker = OpenOnUnits();
    // An empty list and a refusal without any list lead to the same message. The second round taps
    // the same point again, which must ask anew because no panel was opened for it.
    for (const char* reply : {R"({"ResultCode":1,"Value":[]})", R"({"ResultCode":0})"}) {
        m_transport->Push("GetGameList", RecordingTransport::Reply(200, reply));
        ASSERT_TRUE(TapNode(PointButton(picker, 1)));
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Told(), SelectUnitUI::kNoGame) << reply;
        ASSERT_TRUE(engine::testing::tap("text:确定"));
        // Two passes let the dismissed dialog go before the check that nothing is shown.
        engine::testing::runPasses(2);
        EXPECT_EQ(Told(), "");
        EXPECT_EQ(picker->GetPointList()->getItems().size(), 2u);
    }
    // A reply that is no JSON object changes nothing and says nothing.
    m_transport->Push("GetGameList", RecordingTransport::Reply(200, "[]"));
    // ReadGames gives -1 for this reply and 0 for an empty list, and that difference decides
    // between silence and the message.
    ASSERT_TRUE(TapNode(PointButton(picker, 1)));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Told(), "");
    EXPECT_EQ(board.calls, Strings{});
}

TEST_F(UnitPickerTest, ADragOrAScrollIsNoTap) {
    SelectUnitUI* picker = OpenOnUnits();
    const size_t asked = Urls().size();
    // Each drag below ends where it began, so what counts is the furthest distance during the
    // touch, not the one at its end. Up to 10 points it is a tap; 11 is too far.
    const engine::Vec2 at = engine::testing::worldCenter(PointButton(picker, 1));
    // Along the list, so that the list itself stays put under the finger.
    engine::testing::drag(at, {at + engine::Vec2(6, 0), at + engine::Vec2(11, 0), at});
    EXPECT_EQ(Urls().size(), asked) << "a drag of 11 points";

    engine::testing::touch(engine::EventTouch::Phase::Began, at);
    // The finger stays in place here and the scroll event alone has to spoil the tap. It is sent
    // between the start and the end of the touch.
    ScrollViewEvent1(picker->GetPointList(), engine::ui::ScrollView::EventType::SCROLLING);
    engine::testing::touch(engine::EventTouch::Phase::Ended, at);
    EXPECT_EQ(Urls().size(), asked) << "the list scrolled under the finger";

    // The first reply of this test is queued here, since the gestures before it must not ask for
    // anything.
    m_transport->Push("GetGameList", RecordingTransport::Reply(200, Games({0})));
    engine::testing::drag(at, {at + engine::Vec2(6, 0), at + engine::Vec2(10, 0), at});
    EXPECT_EQ(Urls().size(), asked + 1) << "10 points is still a tap";
    ASSERT_TRUE(RunUntilIdle());

    // The unit list alike.
    const auto& units = picker->GetUnitList()->getItems();
    const engine::Vec2 unit = engine::testing::worldCenter(engine::testing::findNode("Button_1", units[1]));
    // These drags run in y where those on the points ran in x; the limit of 10 is the same.
    engine::testing::drag(unit, {unit + engine::Vec2(0, 6), unit + engine::Vec2(0, 11), unit});
    EXPECT_EQ(picker->GetUnit(), 0);
    engine::testing::drag(unit, {unit + engine::Vec2(0, 6), unit + engine::Vec2(0, 10), unit});
    EXPECT_EQ(picker->GetUnit(), 1);
}

TEST_F(UnitPickerTest, CancellingTheUnitListClosesThePickerCancellingTheGamesDoesNot) {
    // No answer: the request fails for good, and the busy dialog stays as the way out.
    SelectUnitUI* picker = Open({"g1a"});
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Told(), "正在加载单元列表");
    ASSERT_TRUE(engine::testing::tap("text:取消"));
    ASSERT_TRUE(RunUntilIdle());
    // Cancelling while the units load closes the whole picker, and the board is told once.
    EXPECT_EQ(board.calls, Strings{"closed"});
    EXPECT_EQ(picker->getParent(), nullptr);
    EXPECT_EQ(Told(), "");

    board.calls.clear();
    picker = OpenOnUnits();
    // No game list is queued, so this request fails as well and leaves its busy dialog up to be
    // cancelled.
    ASSERT_TRUE(TapNode(PointButton(picker, 0)));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Told(), "正在加载游戏列表");
    ASSERT_TRUE(engine::testing::tap("text:取消"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Told(), "");
    EXPECT_EQ(picker->getParent(), screen) << "the picker stays as it was";
    // The cancel drops the request but leaves the points in place, and the board hears nothing.
    EXPECT_EQ(picker->GetGameRequest(), nullptr);
    EXPECT_EQ(picker->GetPointList()->getItems().size(), 2u);
    EXPECT_TRUE(board.calls.empty());
}

TEST_F(UnitPickerTest, AnEmptyReplyShowsTheFailureAndClosesThePicker) {
    // An empty body counts as a failure even with status 200. Unlike a request that gets no
    // answer, it closes the picker by itself, without waiting for a cancel.
    m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, ""));
    Open({"g1a"});
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Boxes(), Strings{"出错了: 请求单元列表失败，请重试"});
    EXPECT_EQ(board.calls, Strings{"closed"});
}

// The requests outlive a picker that closed: their reply or cancel reaches no picker (ASan checks).
TEST_F(UnitPickerTest, ARepliesAndACancelAfterTheCloseReachNothing) {
    // Taken as a starting value because the request queue is shared; the test then shows that it
    // leaves no request behind.
    const int pending = HttpRequestUtil::Instance()->GetPendingCount();
    m_transport->Push("GetCoursesList", RecordingTransport::Reply(200, kUnits));
    SelectUnitUI* picker = Open({"g1a"}, 1, false);
    // The first Close must leave the object alive until a later pass, as the second call still
    // uses it. That second call reports nothing.
    picker->Close();
    picker->Close();
    EXPECT_EQ(board.calls, Strings{"closed"}) << "told once";
    // Nothing in the test keeps this picker, so the pointer must not be used once passes have run.
    picker = nullptr;
    ASSERT_TRUE(RunUntilIdle());  // the picker is gone before its reply arrives
    EXPECT_EQ(Told(), "") << "the reply closed its dialog";
    EXPECT_EQ(HttpRequestUtil::Instance()->GetPendingCount(), pending);

    // The second half takes the other way out: the reply never comes, and the cancel finds its
    // picker already closed.
    Open({"g1a"}, 1, false)->Close();  // no answer: the dialog stays up
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Told(), "正在加载单元列表");
    ASSERT_TRUE(engine::testing::tap("text:取消"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Told(), "");
    // One entry for each of the two pickers; neither the late reply nor the late cancel adds
    // another.
    EXPECT_EQ(board.calls, (Strings{"closed", "closed"}));
    EXPECT_EQ(HttpRequestUtil::Instance()->GetPendingCount(), pending);
}

TEST_F(UnitPickerTest, ACardStartsTheSessionWhoseReportsGoToTheBoard) {
    SelectUnitUI* picker = OpenOnGames({0, 2}, 0);
    m_transport->Always("GameInterface_v3", RecordingTransport::Reply(200, ""));
    engine::Node* panel = PointCell(picker, 0)->getChildByTag(SelectUnitUI::kPanelTag);
    // The second card carries the id 100 + 1 = 101, which must turn up in both the quiz and its
    // request.
    ASSERT_TRUE(TapNode(panel->getChildren()[1]->getChildByName("bgButton")));
    ASSERT_NE(picker->GetQuiz(), nullptr);
    EXPECT_EQ(picker->GetQuiz()->GetId(), 101);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_NE(Urls().back().find("GameInterface_v3.ashx?UserId=10001&gameid=101"), std::string::npos) << Urls().back();

    // The picker stands between the quiz and the board. It passes three of these reports on with
    // their arguments unchanged; UpdateFullMarks stays with the picker and leaves no entry.
    Quiz::IDelegate* session = picker;
    session->SendFinishStudy(3);
    session->SendGotFullMarks(4);
    session->SendBeatMonsterNumber(1, 100, 7);
    session->UpdateFullMarks(101);
    EXPECT_EQ(board.calls, (Strings{"finish 3", "full 4", "beat 1 100 7"}));

    // The picker goes first; the session ends later and tells no one.
    Quiz* quiz = picker->GetQuiz();
    // Held by the test so that the session outlives its picker and can be ended afterwards.
    quiz->retain();
    picker->Close();
    engine::testing::runPasses(2);
    quiz->Destroy();
    quiz->release();
    engine::testing::runPasses(2);
    // The last entry is still the one from closing, so ending the session later added nothing.
    EXPECT_EQ(board.calls.back(), "closed");
}

}  // namespace
