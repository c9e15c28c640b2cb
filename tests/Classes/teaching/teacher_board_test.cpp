/*
 * Tests the teacher's board with its subjects, pickers, daily tasks and rank names, playing the
 * HTTP server, the task server and the rank service. A tap on a subject button either opens the
 * units from stored codes or asks for the edition list, after which edition and grade are chosen,
 * stored per subject and handed to the unit picker. The key-value store and the command singletons
 * are shared by all tests, so the fixture clears and detaches them on both ends or at the end.
 * Tasks and keys must be set before the board is opened, since it reads them then. The last test
 * checks that replies arriving after the board is gone do no harm.
 */
#include "stage/teaching/MainBoardUI.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../ranks/RankTestKit.h"
#include "TeachingTestKit.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"
#include "util/TimeUtil.h"

using engine::network::RecordingTransport;
using teachingtest::Bytes;
using teachingtest::Int;
using playertest::operator+;
using teachingtest::TeachingTest;
using Strings = std::vector<std::string>;

namespace {

// Records what the board passes on, with the kind of report and its numbers in call order.
struct Stage : MainBoardUI::IDelegate {
    void SendFinishStudy(int value) override { calls.push_back("finish " + std::to_string(value)); }
    void SendGotFullMarks(int value) override { calls.push_back("full " + std::to_string(value)); }
    void SendBeatMonsterNumber(int kind, int score, int value) override {
        calls.push_back("beat " + std::to_string(kind) + " " + std::to_string(score) + " " + std::to_string(value));
    }
    Strings calls;
};

// These are prefixes; the subject's number completes the key, so the first code of subject 2 is
// stored under grade_code1_2.
const char* const kKeys[] = {"edition_", "grade_", "grade_code1_", "grade_code2_", "grade_name_"};

std::string Key(const std::string& name, int subject) {
    return engine::KeyValueStore::getInstance()->getStringForKey(name + std::to_string(subject));
}
void SetKey(const std::string& name, int subject, const std::string& value) {
    engine::KeyValueStore::getInstance()->setStringForKey(name + std::to_string(subject), value);
}

// Two editions: 人教版 with both terms of grades 1 and 2, 苏教版 with one term of grade 3.
const char* const kEditions = R"({"ResultCode":1,"ResultMessage":"","Value":{"VersionList":[
    {"VersionName":"人教版","GradeList":[{"GradeCode":"rj1a","GradeName":"一年级上册"},
        {"GradeCode":"rj1b","GradeName":"一年级下册"},{"GradeCode":"rj2a","GradeName":"二年级上册"},
        {"GradeCode":"rj2b","GradeName":"二年级下册"}]},
    {"VersionName":"苏教版","GradeList":[{"GradeCode":"sj3a","GradeName":"三年级上册"}]}]}})";

// The helpers look the board's widgets up by node name and return marker strings for what is
// absent, so a mismatch shows in the failure text instead of ending in a null pointer.
class TeacherBoardTest : public TeachingTest {
protected:
    void SetUp() override {
        TeachingTest::SetUp();
        // Today is a day well after the tasks done long ago.
        TimeUtil::SetBenchmarkTime(1767000000);
        // The store is a singleton, so keys written by another test would change which picker or
        // guide the board opens.
        ClearKeys();
        // With all four guide tasks done, no guide lies over the board or its pickers and taps
        // reach their buttons.
        SetDoneTasks({MainBoardUI::kGuideBoard, MainBoardUI::kGuideDailyTask, SelectTextBookUI::kGuideTask,
                      SelectGradeUI::kGuideTask});
        RankingCmdUtil::Instance()->SetPacketDelegate(&wire);
        CommonCmdUtil::Instance()->SetDelegate(&wire);
    }
    void TearDown() override {
        // The command singletons outlive the fixture and hold pointers to its `wire` member, so
        // they are detached before it is destroyed. The ranking delegate is cleared too, in case a
        // board is still registered there.
        RankingCmdUtil::Instance()->SetPacketDelegate(nullptr);
        CommonCmdUtil::Instance()->SetDelegate(nullptr);
        RankingCmdUtil::Instance()->SetDelegate(nullptr);
        ClearKeys();
        TimeUtil::ClearBenchmark();
        TeachingTest::TearDown();
    }
    static void ClearKeys() {
        for (const char* key : kKeys) {
            // Subjects count from 1, so the last one is kSubjects itself.
            for (int s = 1; s <= MainBoardUI::kSubjects; ++s) {
                engine::KeyValueStore::getInstance()->deleteValueForKey(key + std::to_string(s));
            }
        }
    }
    // On a screen of the running scene, kept to the end of the test unless asked not to.
    MainBoardUI* Open(bool keep = true) {
        // Without `keep` the scene holds the board alone, which lets a test see it really go away
        // once it is closed.
        MainBoardUI* board = MainBoardUI::CreateUI(&stage);
        EXPECT_NE(board, nullptr);
        if (keep) Keep(board);
        scene->addChild(board);
        return board;
    }
    // Looks at direct children only and returns the last match, which is the one latest in the
    // child order when there are several.
    template <class T>
    static T* Child(engine::Node* board) {
        T* found = nullptr;
        for (engine::Node* child : board->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) found = t;
        }
        return found;
    }
    static std::string LabelOf(MainBoardUI* board, const std::string& node) {
        engine::Node* holder = board->GetRoot()->findChildByName(node);
        if (!holder || holder->getChildrenCount() == 0) return "<none>";
        auto* label = dynamic_cast<engine::Label*>(holder->getChildren()[0]);
        return label ? label->getString() : "<other>";
    }
    static std::string TextOf(MainBoardUI* board, const std::string& node) {
        auto* text = dynamic_cast<engine::ui::Text*>(board->GetRoot()->findChildByName(node));
        return text ? text->getString() : "<missing>";
    }
    static Strings Editions(SelectTextBookUI* picker) {
        Strings names;
        for (engine::ui::Widget* row : picker->GetList()->getItems()) {
            for (engine::Node* node : row->getChildren()) {
                if (auto* button = dynamic_cast<engine::ui::Button*>(node)) names.push_back(button->getTitleText());
            }
        }
        return names;
    }
    // Hidden buttons are skipped, so the result holds just the labels a player could choose.
    static Strings Grades(SelectGradeUI* picker) {
        Strings labels;
        for (int j = 0; j < SelectGradeUI::kButtons; ++j) {
            auto* button = dynamic_cast<engine::ui::Button*>(picker->GetGradeButton(j));
            if (button && button->isVisible()) labels.push_back(button->getTitleText());
        }
        return labels;
    }
    // True says that the node was found under this board's root, not that anything reacted. The
    // touch goes to the node's centre on the screen, so a cover above it can still take it.
    bool Tap(MainBoardUI* board, const std::string& name) {
        engine::Node* node = board->GetRoot()->findChildByName(name);
        if (!node) return false;
        engine::testing::tapAt(engine::testing::worldCenter(node));
        return true;
    }
    // The subject's button with no codes kept: the edition list asked for and answered.
    void AskEditions(MainBoardUI* board, int subject, const std::string& reply) {
        // The reply has to be queued before the tap, because the tap sends the request. A failed
        // ASSERT here leaves only this helper; the calling test goes on.
        m_transport->Push("GetGradeVersionList", RecordingTransport::Reply(200, reply));
        ASSERT_TRUE(Tap(board, "SelectBookButton_" + std::to_string(subject)));
        ASSERT_TRUE(RunUntilIdle());
    }
    // The task list of the server: current tasks, then the history (done today or long ago, the guides too).
    void SetTasks(const std::vector<int>& current, const std::vector<int>& doneToday, std::vector<int> doneBefore) {
        // A new list replaces the old one, so the guide tasks must be added again or the guides
        // would come back.
        doneBefore.insert(doneBefore.end(), {MainBoardUI::kGuideBoard, MainBoardUI::kGuideDailyTask,
                                             SelectTextBookUI::kGuideTask, SelectGradeUI::kGuideTask});
        // The body is a count and that many pairs of id and 0 for the current tasks, then a count
        // and pairs of id and completion time for the history.
        Bytes body = Int(static_cast<int>(current.size()));
        for (int tid : current) body = body + Int(tid) + Int(0);
        body = body + Int(static_cast<int>(doneToday.size() + doneBefore.size()));
        for (int tid : doneToday) body = body + Int(tid) + Int(static_cast<int>(TimeUtil::GetUnixTime()));
        // This time lies about 775 days before the benchmark set in SetUp, so these tasks cannot
        // count as done today.
        for (int tid : doneBefore) body = body + Int(tid) + Int(1700000000);
        playertest::Incoming list(0x145700, 0, body);
        actor->GetTaskManager().OnPacketArrived(list.packet);
    }

    Stage stage;
    ranktest::Wire wire;
};

// Each row gives a subject with the edition and grade chosen, then the values expected in the
// store. The subjects run one after another without clearing, so the end can show that none
// overwrote another.
TEST_F(TeacherBoardTest, AChosenEditionAndGradeAreKeptPerSubjectAndOpenTheUnits) {
    const struct {
        int subject;
        std::string siteKey;
        std::string edition;
        Strings labels;
        std::string label;
        std::string grade, code1, code2, gradeName;
    } cases[] = {
        // Both terms of one grade: one label, both codes in reply order.
        {1, "yuwen", "人教版", {"一年级", "二年级"}, "一年级", "1", "rj1a", "rj1b", "一年级上册"},
        {2, "yingyu", "人教版", {"一年级", "二年级"}, "二年级", "2", "rj2a", "rj2b", "二年级上册"},
        // A grade with one code: the second is empty.
        {3, "shuxue", "苏教版", {"三年级"}, "三年级", "3", "sj3a", "", "三年级上册"},
        {4, "kexue", "苏教版", {"三年级"}, "三年级", "3", "sj3a", "", "三年级上册"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        MainBoardUI* board = Open();
        AskEditions(board, c.subject, kEditions);
        EXPECT_NE(Urls().back().find("/gamegroupinterface/GetGradeVersionList.ashx?siteKey=" + c.siteKey),
                  std::string::npos)
            << Urls().back();
        SelectTextBookUI* books = Child<SelectTextBookUI>(board);
        ASSERT_NE(books, nullptr);
        EXPECT_EQ(Editions(books), (Strings{"人教版", "苏教版"}));

        // The choice is passed in through the delegate method, as the picker would report it,
        // without tapping through the picker.
        board->OnSelectEdition(c.edition);
        SelectGradeUI* grades = Child<SelectGradeUI>(board);
        ASSERT_NE(grades, nullptr);
        // The four grades of the first edition shrink to two labels, because both terms of a grade
        // share one.
        EXPECT_EQ(Grades(grades), c.labels);
        EXPECT_EQ(Key("edition_", c.subject), c.edition);

        board->OnSelectGrade(c.label);
        EXPECT_EQ(Key("grade_", c.subject), c.grade);
        EXPECT_EQ(Key("grade_code1_", c.subject), c.code1);
        EXPECT_EQ(Key("grade_code2_", c.subject), c.code2);
        // The stored name is the full name of the first matching grade, with its term, while the
        // board's label shows the short one.
        EXPECT_EQ(Key("grade_name_", c.subject), c.gradeName);
        EXPECT_EQ(LabelOf(board, "edition_" + std::to_string(c.subject)), c.edition);
        EXPECT_EQ(LabelOf(board, "grade_" + std::to_string(c.subject)), c.label);
        SelectUnitUI* units = Child<SelectUnitUI>(board);
        ASSERT_NE(units, nullptr);
        Strings codes;
        for (const std::string& code : units->GetCodes()) codes.push_back(code);
        // An empty second code must not reach the unit picker, so a grade with one code gives a
        // list of one.
        EXPECT_EQ(codes, c.code2.empty() ? Strings{c.code1} : (Strings{c.code1, c.code2}));
        EXPECT_NE(Urls().back().find("GetCoursesList.ashx?gradeCode=" + c.code1), std::string::npos);
        board->Close();
        ASSERT_TRUE(RunUntilIdle());
        // No reply was queued for the courses, so that request may end in a dialog. It is
        // cancelled here so that it does not stay over the next subject's board.
        if (ModalAlertDialog::GetDialogCover()) {
            ASSERT_TRUE(engine::testing::tap("text:取消"));
        }
        ASSERT_TRUE(RunUntilIdle());
    }
    // The other subjects' keys stayed as each was written; a new board shows them all.
    MainBoardUI* board = Open();
    // These come from the second and fourth rows, read back by a board that did not take part in
    // the choices.
    EXPECT_EQ(LabelOf(board, "edition_2"), "人教版");
    EXPECT_EQ(LabelOf(board, "grade_4"), "三年级");
}

// Only the second code is set, which shows that either one is enough to skip the edition list and
// that the empty one is left out.
TEST_F(TeacherBoardTest, RememberedCodesOpenTheUnitsWithoutAsking) {
    SetKey("grade_code1_", 2, "");
    SetKey("grade_code2_", 2, "g2b");
    MainBoardUI* board = Open();
    const size_t asked = Urls().size();
    EXPECT_EQ(asked, 0u);
    ASSERT_TRUE(Tap(board, "SelectBookButton_2"));
    SelectUnitUI* units = Child<SelectUnitUI>(board);
    ASSERT_NE(units, nullptr);
    ASSERT_EQ(units->GetCodes().Count(), 1);
    EXPECT_EQ(units->GetCodes()[0], "g2b");
    ASSERT_TRUE(RunUntilTransfersDone());
    ASSERT_GT(Urls().size(), asked);
    // Every request made since the tap is checked, so an edition request among them would fail the
    // test.
    for (size_t i = asked; i < Urls().size(); ++i) {
        EXPECT_NE(Urls()[i].find("GetCoursesList.ashx?gradeCode=g2b"), std::string::npos) << Urls()[i];
    }
    EXPECT_EQ(board->GetRequest(), nullptr);
}

// A reply marked as successful needs an array of versions to open the picker. A failed result,
// broken JSON and a value that is no object open it empty, and the edition named in the failed
// reply is not taken over.
TEST_F(TeacherBoardTest, TheEditionReplyOpensThePickerOnlyWithAVersionList) {
    const struct {
        const char* what;
        std::string reply;
        bool opens;
        Strings editions;
        std::vector<int> grades;
    } cases[] = {
        {"no success", R"({"ResultCode":0,"Value":{"VersionList":[{"VersionName":"人教版"}]}})", true, {}, {}},
        {"no list", R"({"ResultCode":1,"Value":{}})", false, {}, {}},
        {"a list that is no array", R"({"ResultCode":1,"Value":{"VersionList":{"VersionName":"人教版"}}})", false, {}, {}},
        {"no value", R"({"ResultCode":1})", false, {}, {}},
        {"an edition without grades, one without a name",
         R"({"ResultCode":1,"Value":{"VersionList":[{"VersionName":"北师大版"},{"GradeList":[]},
            {"VersionName":"人教版","GradeList":[{"GradeCode":"a","GradeName":"一年级上册"}]}]}})",
         true, {"北师大版", "人教版"}, {0, 1}},
        {"broken JSON", R"({"ResultCode":1,"Value":)", true, {}, {}},
        {"no object", R"([1, 2])", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainBoardUI* board = Open();
        AskEditions(board, 1, c.reply);
        SelectTextBookUI* books = Child<SelectTextBookUI>(board);
        EXPECT_EQ(books != nullptr, c.opens);
        if (books) {
            EXPECT_EQ(Editions(books), c.editions);
        }
        std::vector<int> grades;
        // One number per edition kept: the one without grades counts 0, and the entry without a
        // name is dropped, so three entries give {0, 1}.
        for (const auto& edition : board->GetEditions()) grades.push_back(edition.grades.Count());
        EXPECT_EQ(grades, c.grades);
        EXPECT_EQ(board->GetRequest(), nullptr);
        EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
        board->Close();
    }
    // No body: the message box, nothing opens.
    MainBoardUI* board = Open();
    // An empty body is handled apart from broken JSON: it brings a message box and no picker.
    AskEditions(board, 3, "");
    EXPECT_EQ(Boxes(), Strings{"出错了: 请求教材列表失败，请重试"});
    EXPECT_EQ(Child<SelectTextBookUI>(board), nullptr);
}

// The board's own guide comes first and ignores the keys. Once it is done, the daily task guide
// shows only while the first subject's keys are missing and its own task is open.
TEST_F(TeacherBoardTest, TheBoardsGuideDependsOnItsTasksAndTheFirstSubjectsKeys) {
    const struct {
        std::initializer_list<int> done;
        bool keys;
        int guide;
    } cases[] = {
        {{}, true, MainBoardUI::kGuideBoard},
        {{MainBoardUI::kGuideDailyTask}, false, MainBoardUI::kGuideBoard},
        {{MainBoardUI::kGuideBoard}, true, 0},
        {{MainBoardUI::kGuideBoard}, false, MainBoardUI::kGuideDailyTask},
        {{MainBoardUI::kGuideBoard, MainBoardUI::kGuideDailyTask}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guide);
        SetDoneTasks(c.done);
        ClearKeys();
        if (c.keys) {
            SetKey("edition_", 1, "人教版");
            SetKey("grade_", 1, "2");
        }
        MainBoardUI* board = Open();
        TeacherGuideStep* guide = board->GetGuide();
        // 0 stands for no guide at all, so one comparison covers both outcomes.
        EXPECT_EQ(guide ? guide->GetTaskId() : 0, c.guide);
        if (guide) {
            EXPECT_EQ(guide->getParent(), board->GetRoot());
        }
        board->Close();
    }
    // Only one of the two keys: the daily tasks' guide.
    SetDoneTasks({MainBoardUI::kGuideBoard});
    // With the edition stored but no grade, the keys count as missing, so the daily task guide
    // still shows.
    ClearKeys();
    SetKey("edition_", 1, "人教版");
    EXPECT_EQ(Open()->GetGuide()->GetTaskId(), MainBoardUI::kGuideDailyTask);
}

// Grades outside 1 to 6, letters and an empty text make no label at all. The edition has no such
// check: an empty one still makes a label with empty text.
TEST_F(TeacherBoardTest, TheStoredTextsShowAndOnlyGradesOneToSixGetALabel) {
    const std::map<std::string, std::string> grades = {{"1", "一年级"}, {"6", "六年级"}, {"0", "<none>"},
                                                       {"7", "<none>"}, {"x", "<none>"}, {"", "<none>"}};
    for (const auto& g : grades) {
        SetKey("grade_", 3, g.first);
        SetKey("edition_", 3, g.first.empty() ? "" : "苏教版");
        MainBoardUI* board = Open();
        EXPECT_EQ(LabelOf(board, "grade_3"), g.second) << g.first;
        EXPECT_EQ(LabelOf(board, "edition_3"), g.first.empty() ? "" : "苏教版") << "even an empty edition";
        board->Close();
    }
}

TEST_F(TeacherBoardTest, EachSubjectShowsThreeOfItsDailyTasksWithTheirStars) {
    // Chinese: 14001001 done today, 14001002 to 14001004 open; 14001004 has no row. English: done long ago.
    SetTasks({14001002, 14001003, 14001004, 14002001, 14003001}, {14001001}, {14002002});
    // Expected rows hold a task's id as their tag, or -1 when the subject has too few tasks. For
    // subject 1 that is the one done today and two open ones; for subject 2 only 14002001 is left,
    // since 14002002 was done long ago.
    MainBoardUI* board = Open();
    const struct {
        int n;
        std::vector<int> tags;
        std::vector<bool> lit;
    } cases[] = {
        {0, {14001001, 14001002, 14001003}, {true, false, false}},
        {1, {14002001, -1, -1}, {false, false, false}},
        {2, {14003001, -1, -1}, {false, false, false}},
        {3, {-1, -1, -1}, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        engine::Node* holder = board->GetRoot()->findChildByName("task_state_" + std::to_string(c.n));
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        auto* tasks = dynamic_cast<TaskStateBoard*>(holder->getChildren()[0]);
        ASSERT_NE(tasks, nullptr);
        // Node names count subjects from 0 while the task board counts them from 1.
        EXPECT_EQ(tasks->GetSubject(), c.n + 1);
        ASSERT_EQ(tasks->getChildrenCount(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            engine::Node* row = tasks->getChildren()[i];
            EXPECT_FLOAT_EQ(row->getPosition().x, -5);
            // Rows run downwards in steps of 50, at 0, -50 and -100.
            EXPECT_FLOAT_EQ(row->getPosition().y, -50.0f * static_cast<float>(i));
            EXPECT_EQ(row->getTag(), c.tags[i]);
            // star_1 is the lit star and star_0 the unlit one; exactly one of them shows, and an
            // empty row shows the unlit one.
            EXPECT_EQ(row->getChildByName("star_1")->isVisible(), c.lit[i]);
            EXPECT_EQ(row->getChildByName("star_0")->isVisible(), !c.lit[i]);
            // The layout's own text stays empty. The task's note is in a separate label found by
            // its tag, and that label exists in empty rows too.
            EXPECT_EQ(dynamic_cast<engine::ui::Text*>(row->getChildByName("name_txt"))->getString(), "");
            auto* label = dynamic_cast<engine::Label*>(row->getChildByTag(TaskStateBoard::kLabelTag));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), c.tags[i] > 0 ? TaskUtil::GetTaskNote(c.tags[i]) : "");
        }
    }
    EXPECT_EQ(TaskUtil::GetTaskNote(14001001), "完成一个语文游戏");
}

TEST_F(TeacherBoardTest, TheTopNamesOfTheFourListsAndTheOwnValueNotTheRank) {
    MainBoardUI* board = Open();
    // Opening the board asks for lists 90 to 93 and for the player's own standing in 94, before
    // any tap.
    EXPECT_EQ(wire.ranks, (Strings{"1 90 0 1", "1 91 0 1", "1 92 0 1", "1 93 0 1", "2 94"}));
    ranktest::ListReply(90, {{20001, 500}, {20002, 400}});
    ranktest::ListReply(91, {{20011, 90}});
    ranktest::ListReply(92, {});
    ranktest::ListReply(93, {{20031, 7}});
    ranktest::ListReply(97, {{20041, 7}});  // not the board's
    // Of each list only the first player is looked up, so the second id in list 90 is not asked
    // for. The empty list 92 and the foreign list 97 cause no lookup, which leaves three.
    ASSERT_EQ(wire.lookups.size(), 3u);
    for (const auto& lookup : wire.lookups) EXPECT_EQ(lookup.kind, CommonCmdUtil::KIND_PLAYER_NAME);
    EXPECT_EQ(wire.lookups[0].ids, std::vector<int>{20001});
    EXPECT_EQ(wire.lookups[1].ids, std::vector<int>{20011});
    EXPECT_EQ(wire.lookups[2].ids, std::vector<int>{20031});
    // Answers in any order; an id no label holds changes nothing.
    ranktest::NamesReply(wire.lookups[2].requestId, {{20031, "李四", 0}, {20099, "王五", 0}});
    // The third lookup was answered before this one, so each name has to find its label by player
    // id and not by the order of the answers.
    ranktest::NamesReply(wire.lookups[0].requestId, {{20001, "张三", 0}});
    EXPECT_EQ(TextOf(board, "top_rank_txt_90"), "张三");
    EXPECT_EQ(TextOf(board, "top_rank_txt_91"), "");
    // Lists 91 and 92 both stay blank, the first because its lookup is never answered and the
    // second because it had no player.
    EXPECT_EQ(TextOf(board, "top_rank_txt_92"), "");
    EXPECT_EQ(TextOf(board, "top_rank_txt_93"), "李四");
    // An answer for a list that is not the board's must leave the field blank. The next one has
    // rank 3 and value 777, and it is the 777 that shows.
    ranktest::MyRankReply(97, 2, 55);
    EXPECT_EQ(TextOf(board, "my_rank_value"), "");
    ranktest::MyRankReply(94, 3, 777);
    EXPECT_EQ(TextOf(board, "my_rank_value"), "777");
}

TEST_F(TeacherBoardTest, TasksDoneMeanwhilePlayTheirStarsWhenTheUnitPickerCloses) {
    // Both tasks of subject 1 are open when the board is built, so 14001003 gets the second row.
    // The stored code lets the tap open the unit picker without an edition request.
    SetTasks({14001002, 14001003, 14002001}, {}, {});
    SetKey("grade_code1_", 1, "g1a");
    MainBoardUI* board = Open();
    ASSERT_TRUE(Tap(board, "SelectBookButton_1"));
    SelectUnitUI* units = Child<SelectUnitUI>(board);
    ASSERT_NE(units, nullptr);
    // The server finishes a task while the picker is open.
    playertest::Incoming finished(0x145700, 7, Int(14001003) + Int(static_cast<int>(TimeUtil::GetUnixTime())));
    actor->GetTaskManager().OnPacketArrived(finished.packet);
    // While the picker is open the board only notes the finished id; the star has to wait for the
    // close.
    EXPECT_EQ(board->GetCompletedTasks().Count(), 1);
    engine::Node* tasks = board->GetRoot()->findChildByName("task_state_0")->getChildren()[0];
    engine::Node* row = tasks->getChildren()[1];
    ASSERT_EQ(row->getTag(), 14001003);
    EXPECT_EQ(row->getChildByName("star_0")->getChildrenCount(), 0u) << "not before the picker closes";

    units->Close();
    engine::Node* star = row->getChildByName("star_0");
    // Closing the picker puts the animation into the unlit star of the finished task's row.
    ASSERT_EQ(star->getChildrenCount(), 1u);
    engine::Node* anim = star->getChildren()[0];
    EXPECT_EQ(anim->getPosition(), engine::Vec2(25, 25));
    // The first row's task is still open, so it gets no animation.
    EXPECT_EQ(tasks->getChildren()[0]->getChildByName("star_0")->getChildrenCount(), 0u);
    EXPECT_FALSE(row->getChildByName("star_1")->isVisible());
    // The lit star must stay hidden until the animation has run. After 0.6 seconds it shows and
    // the animation has been removed from the unlit one.
    engine::testing::advance(0.6);
    EXPECT_TRUE(row->getChildByName("star_1")->isVisible());
    EXPECT_EQ(star->getChildrenCount(), 0u);
    EXPECT_EQ(board->GetCompletedTasks().Count(), 1) << "the ids are kept";
}

TEST_F(TeacherBoardTest, TheUnitPickersReportsGoOnToTheStage) {
    MainBoardUI* board = Open();
    // The calls go through the interface the unit picker uses, so the board's forwarding is tested
    // without opening a picker.
    SelectUnitUI::IDelegate* picker = board;
    picker->SendFinishStudy(1);
    picker->SendGotFullMarks(2);
    picker->SendBeatMonsterNumber(1, 100, 3);
    EXPECT_EQ(stage.calls, (Strings{"finish 1", "full 2", "beat 1 100 3"}));
    // Once the delegate is forgotten, reports are dropped and the log stays at three.
    board->ForgetDelegate();
    picker->SendFinishStudy(1);
    EXPECT_EQ(stage.calls.size(), 3u);
}

TEST_F(TeacherBoardTest, CancelAndLateRepliesAfterTheCloseReachNothing) {
    // The dialog's button: nothing opens, the request is forgotten.
    MainBoardUI* board = Open();
    // btn_4 is a second way to ask for a subject's books, besides the SelectBookButton nodes used
    // elsewhere.
    ASSERT_TRUE(Tap(board, "btn_4"));
    ASSERT_TRUE(RunUntilIdle());  // no answer: the request failed for good, its dialog stays
    ASSERT_NE(board->GetRequest(), nullptr);
    EXPECT_EQ(board->GetSubject(), 4);
    ASSERT_TRUE(engine::testing::findNode("text:" + std::string(GotKemuConfigData::kBusy)));
    ASSERT_TRUE(engine::testing::tap("text:取消"));
    ASSERT_TRUE(RunUntilIdle());
    // Cancelling must clear both the dialog and the board's hold on the request, and no picker may
    // open afterwards.
    EXPECT_EQ(board->GetRequest(), nullptr);
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
    EXPECT_EQ(Child<SelectTextBookUI>(board), nullptr);

    // Closed with its request out, then gone before the reply, the rank lists and the names.
    const int pending = HttpRequestUtil::Instance()->GetPendingCount();
    m_transport->Push("GetGradeVersionList", RecordingTransport::Reply(200, kEditions));
    board = Open(false);
    // This list makes the board send a name lookup. Its id is kept so that the answer can be given
    // after the board is gone.
    ranktest::ListReply(91, {{20011, 90}});
    const int names = wire.lookups.back().requestId;
    ASSERT_TRUE(Tap(board, "SelectBookButton_1"));
    GotKemuConfigData* request = board->GetRequest();
    ASSERT_NE(request, nullptr);
    board->Close();
    // The request lives on until its reply comes, so closing has to cut its pointer back to the
    // board; otherwise the reply would reach a destroyed object.
    EXPECT_EQ(request->GetBoard(), nullptr);
    board = nullptr;
    // One pass lets the closed board be removed and freed before the reply arrives.
    engine::testing::runPasses(1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr) << "the reply closed its dialog";
    // Back at the number from before the tap, so the closed board's request was finished and not
    // left waiting.
    EXPECT_EQ(HttpRequestUtil::Instance()->GetPendingCount(), pending);
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), nullptr);
    // These late answers have no check of their own. The board is gone and no longer the ranking
    // delegate, so getting past them without touching it is the result wanted.
    ranktest::ListReply(90, {{20001, 500}});
    ranktest::MyRankReply(94, 1, 5);
    ranktest::NamesReply(names, {{20011, "张三", 0}});
}

}  // namespace
