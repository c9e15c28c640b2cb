/*
 * Plays whole quiz rounds through the exam frame with a scripted session that supplies the
 * questions and a scripted board that supplies the answers. A round starts when the frame enters
 * the scene; answers, group completions and clock updates drive it, and the session collects its
 * end as four reports: answers, result, records and over. Tests set up the session before Start
 * and advance the clock to let the float after an answer run out. Score, time bonus, lives, merged
 * records, board errors, the moving task text and the quit dialog are all checked this way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestKit.h"
#include "TestPaths.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/widgets/Text.h"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"

using examinetest::Question;
using examinetest::ScriptedBoard;
using examinetest::ScriptedSession;
using examinetest::TestFrame;
using Strings = std::vector<std::string>;

namespace {

// The session and the board log are members of the fixture and the frame only gets pointers to
// them, so one frame can be replaced by another within a test while both live on.
class FrameTest : public examinetest::BoardTest {
protected:
    // The frames go before the session and the log they point at.
    void TearDown() override {
        content->removeAllChildren();
        engine::testing::runPasses(2);
        BoardTest::TearDown();
    }
    TestFrame* Start() {
        frame = TestFrame::Create(&session, &boardLog);
        content->addChild(frame);  // the round starts as the frame enters
        return frame;
    }
    std::string Shown(const char* name) const {
        auto* text = engine::testing::find<engine::ui::Text>(name);
        // A widget that is not found gives "(none)" instead of a crash, so a wrong name shows up
        // as a readable mismatch.
        return text ? text->getString() : "(none)";
    }
    // The reports at the end of a round, once the last float has run.
    Strings EndReports() {
        // The float after an answer lasts longer than 0.5 s and is over by 0.7 s, as the test of
        // the last life shows, so this step is just enough to reach the reports.
        engine::testing::advance(0.7);
        return session.reports;
    }

    ScriptedSession session;
    Strings boardLog;
    TestFrame* frame = nullptr;
};

TEST_F(FrameTest, ScoresSpreadSixtyOverTheQuestions) {
    struct Case {
        int questions;
        std::vector<bool> answers;
        std::vector<std::string> floats;  // the text of each answer's float
        int score;                         // before the time bonus
    };
    // Each answer is worth 60 / questions in whole numbers, and the last one takes the remainder.
    // With 7 questions that is 6 * 8 = 48, then 12, which makes 60. A wrong answer takes the same
    // amount away but the score stops at 0: wrong, right, right gives 0, 20, 40, while right,
    // wrong, right gives 20, 0, 20.
    const Case cases[] = {
        {3, {true, true, true}, {"+20", "+20", "+20"}, 60},
        {7, {true, true, true, true, true, true, true}, {"+8", "+8", "+8", "+8", "+8", "+8", "+12"}, 60},
        {3, {false, true, true}, {"-20", "+20", "+20"}, 40},
        {3, {true, false, true}, {"+20", "-20", "+20"}, 20},
        {70, {true}, {"+0"}, 0},  // 60 / 70 is 0 in integers
    };
    for (const Case& c : cases) {
        session = ScriptedSession();
        session.totalTime = 100;
        // Five lives keep a wrong answer from ending the round early.
        session.lives = 5;
        session.AddQuestions(c.questions);
        content->removeAllChildren();
        Start();
        for (size_t i = 0; i < c.answers.size(); ++i) {
            frame->board->Answer(static_cast<int>(i) + 1, c.answers[i], "对");
            EXPECT_EQ(Shown(c.answers[i] ? "txtRight" : "txtWrong"), c.floats[i]) << c.questions << " #" << i;
            engine::testing::advance(0.7);
        }
        // No time passes on the countdown, so a finished round has the full bonus of 40 in
        // GetScore. The case with 70 questions gets a single answer, does not finish and has no
        // bonus to subtract.
        EXPECT_EQ(frame->GetScore() - (session.reports.empty() ? 0 : 40), c.score) << c.questions;
        EXPECT_EQ(Shown("txtScore"), std::to_string(c.score)) << "the bonus comes after the last float";
    }
}

TEST_F(FrameTest, TheTimeBonusFollowsTheShareOfTimeLeft) {
    struct Case {
        int total;
        int used;
        int bonus;
    };
    // With 40% of the time or more left the bonus is the full 40; below that it is 40 times the
    // share left, cut to a whole number. 36 of 60 used leaves exactly 0.4 and still gives 40, 37
    // used gives 40 * 23 / 60 = 15, and 59 used gives 0. For 10 seconds with 7 used it is 40 * 0.3
    // = 12.
    const Case cases[] = {{60, 30, 40}, {60, 36, 40}, {60, 37, 15}, {60, 59, 0}, {10, 4, 40}, {10, 7, 12}};
    for (const Case& c : cases) {
        session = ScriptedSession();
        session.totalTime = c.total;
        session.AddQuestions(1);
        content->removeAllChildren();
        Start();
        for (int s = 0; s < c.used; ++s) {
            // One call for each second, because a single call takes at most one second off however
            // large its step is.
            frame->Update(1.0f);
        }
        frame->board->Answer(1, true, "对");
        // The result line holds the score, the seconds used and the number of right answers. For
        // 30 of 60 seconds it reads "result pass 100 30 1", from 60 for the one question plus 40.
        EXPECT_EQ(EndReports(), (Strings{"answers 1",
                                         "result pass " + std::to_string(60 + c.bonus) + " " + std::to_string(c.used) +
                                             " 1",
                                         "records 1", "over"}))
            << c.used << " of " << c.total;
    }
}

TEST_F(FrameTest, NoTimeMeansTheRoundEndsAtOnceWithoutABoard) {
    session.totalTime = 0;
    session.AddQuestions(2);
    Start();
    // The round is over before Start returns. Nobody answered, so the answers report is empty, but
    // both questions still get a record.
    EXPECT_EQ(session.reports, (Strings{"answers", "result fail 0 0 0", "records 2", "over"}));
    EXPECT_TRUE(boardLog.empty());
    EXPECT_FALSE(frame->IsRunning());
}

TEST_F(FrameTest, TheCountdownTakesAtMostOneSecondACall) {
    session.totalTime = 3;
    session.AddQuestions(1);
    Start();
    // The countdown shows 2 although 5 seconds went in. The other 4 are kept, so the next two tiny
    // steps each find a full second waiting and bring it to 1 and then to 0, where the round ends
    // without any float to wait for.
    frame->Update(5.0f);
    EXPECT_EQ(frame->GetTimeLeft(), 2);
    EXPECT_EQ(Shown("txtTime"), "2");
    frame->Update(0.01f);  // the rest of the 5 s counts on, one second a call
    EXPECT_EQ(frame->GetTimeLeft(), 1);
    EXPECT_TRUE(session.reports.empty());
    frame->Update(0.01f);
    EXPECT_EQ(frame->GetTimeLeft(), 0);
    EXPECT_EQ(session.reports, (Strings{"answers", "result fail 0 3 0", "records 1", "over"}));
    frame->Update(1.0f);
    EXPECT_EQ(session.reports.size(), 4u) << "nothing after the end";
}

TEST_F(FrameTest, TheLastLifeEndsTheRoundAfterItsFloatAndLateAnswersChangeNothing) {
    // A pass score of 0 would let any score pass, so the failure below can only come from the lost
    // lives.
    session.lives = 3;
    session.passScore = 0;
    session.AddQuestions(5);
    Start();
    for (int id = 1; id <= 3; ++id) {
        frame->board->Answer(id, false, "错");
    }
    // The life counter drops with the answer itself, while the end of the round waits for the
    // float.
    EXPECT_EQ(Shown("txtLife"), "0");
    EXPECT_TRUE(session.reports.empty()) << "the float runs first";
    engine::testing::advance(0.5);
    EXPECT_TRUE(session.reports.empty());
    engine::testing::advance(0.2);
    ASSERT_EQ(session.reports.size(), 4u);
    EXPECT_EQ(session.reports[0], "answers 0 0 0");
    // Three wrong answers leave the score at 0; the 40 is the time bonus, since no second was
    // used. It is added even to a failed round.
    EXPECT_EQ(session.reports[1], "result fail 40 0 0") << "no lives: no pass, whatever the score";
    // Two "next" entries for three answers: the one that costs the last life does not move the
    // board on, and the board is disposed of once the round ends.
    EXPECT_EQ(boardLog, (Strings{"init", "next", "next", "dispose"}));
    // Late: the board is gone, but an answer that still comes is dropped.
    frame->SendAnswer(4, 1, "对");
    EXPECT_EQ(session.reports.size(), 4u);
}

TEST_F(FrameTest, RepeatedAnswersMergeIntoTheRecords) {
    const std::string pic = std::string(examinetest::kPictureRoot) + "/a.png";
    const std::string pic2 = std::string(examinetest::kPictureRoot) + "/b.png";
    const std::string pic3 = std::string(examinetest::kPictureRoot) + "/c.png";
    // Four of the six answers are wrong, so the lives must outlast them for the round to end by
    // the number of answers.
    session.lives = 9;
    session.AddGroup({Question(1, "q1", "a|b", {"a", "b", "c"}), Question(2, "q2", pic, {pic, pic2}),
                      Question(3, "q3", "x", {"x"}), Question(4, "q4", "y", {"y"}), Question(5, "q5", "z", {"z"}),
                      Question(6, "q6", "w", {"w"})});
    Start();
    frame->board->Answer(1, true, "a");
    frame->board->Answer(1, true, "b");  // a board that reports one question twice
    frame->board->Answer(2, false, pic2);
    frame->board->Answer(2, false, pic3);  // a picture replaces what was given before
    frame->board->Answer(3, false, "p");
    frame->board->Answer(3, false, "q");  // six answers for six questions: the round ends after the float
    engine::testing::advance(0.7);
    ASSERT_EQ(session.records.Count(), 6);
    const Strings given = {session.records[0]->m_options[0], session.records[1]->m_options[0],
                           session.records[2]->m_options[0], session.records[3]->m_options[0]};
    // Text answers to one question are joined with "|", as "a" and "b" become "a|b", and a picture
    // path overwrites the earlier one, leaving pic3. The fourth question was never answered and
    // keeps an empty entry.
    EXPECT_EQ(given, (Strings{"a|b", pic3, "p|q", ""}));
    EXPECT_EQ(session.records[0]->m_question, "q1");
    EXPECT_EQ(session.records[0]->m_answer, "a|b");
    // The last number of the result line counts right questions, not right answers: q1 was
    // reported right twice and still counts once.
    EXPECT_EQ(session.reports[1].substr(session.reports[1].rfind(' ')), " 1") << "only q1 is right";
}

TEST_F(FrameTest, RecordsFollowTheQuestionType) {
    struct Case {
        int type;
        Strings records;  // id, question, answer, given of each
    };
    // Type 2 keeps question and answer as they are. Type 6 joins the options into the question,
    // "A" + "pple" giving "Apple", and puts the question text in the answer. Type 14 puts the
    // answer first and merges q5 and q7, which share id 5 and the answer A, into "q5|q7". Question
    // 6 gets no answer, hence the space at the end of its line.
    const Case cases[] = {
        {2, {"5 q5 A A", "6 q6 B "}},
        {6, {"5 Apple q5 A", "6 Berry q6 "}},
        {14, {"5 A q5|q7 A", "6 B q6 "}},
    };
    for (const Case& c : cases) {
        session = ScriptedSession();
        session.type = c.type;
        session.AddGroup({Question(5, "q5", "A", {"A", "pple"}), Question(6, "q6", "B", {"Be", "rry"})});
        session.AddGroup({Question(5, "q7", "A", {"A"})});
        content->removeAllChildren();
        Start();
        frame->board->Answer(5, true, "A");
        // There are two groups, so the first call moves to the second group and the second call
        // ends the round, which makes the session receive its records.
        frame->board->Complete();
        frame->board->Complete();
        Strings records;
        for (const NiPointer<ExamineModel>& r : session.records) {
            records.push_back(std::to_string(r->m_id) + " " + r->m_question + " " + r->m_answer + " " +
                              r->m_options[0]);
        }
        if (c.type != 14) {
            records.resize(2);  // the third record (q7) is checked by the classification case
        }
        EXPECT_EQ(records, c.records) << c.type;
    }
}

TEST_F(FrameTest, AGroupCompletedMovesToTheNextAndThePastTheLastEndsTheRound) {
    session.AddQuestions(1, 1);
    // A group without questions sits in the middle. It gets its own "nextgroup" and must be
    // completed by the board like the others.
    session.AddQuestions(0);
    session.AddQuestions(1, 2);
    Start();
    frame->board->Answer(1, true, "对");
    frame->board->Complete();
    frame->board->Complete();
    EXPECT_EQ(boardLog, (Strings{"init", "next", "nextgroup", "nextgroup"}));
    frame->board->Answer(2, true, "对");
    EXPECT_EQ(EndReports().back(), "over");
    EXPECT_EQ(session.reports.size(), 4u) << "once, though the last answer and its float both end the round";
}

TEST_F(FrameTest, ABoardThatCompletesItsLastGroupInsideNextEndsTheRoundCleanly) {
    session.AddQuestions(2);
    Start();
    // The board calls back into the frame while the frame is still inside its own call to the
    // board. The round ends right there, before the float has run, and the float's end 0.7 s later
    // must not report a second time.
    frame->board->onNext = [](ScriptedBoard& board) { board.Complete(); };
    frame->board->Answer(1, true, "对");
    EXPECT_EQ(session.reports.back(), "over");
    EXPECT_EQ(boardLog, (Strings{"init", "next", "dispose"}));
    engine::testing::advance(0.7);
    EXPECT_EQ(session.reports.size(), 4u);
}

TEST_F(FrameTest, BoardErrorsBecomeTheirMessages) {
    session.AddQuestions(1);
    Start();
    frame->board->Error(0);
    frame->board->Error(1);
    frame->board->Error(2);
    // Three codes give two reports, so one of them passes without a message.
    EXPECT_EQ(session.reports, (Strings{"error 题目数量错误！", "error 题型错误！"}));

    session.reports.clear();
    content->removeAllChildren();
    frame = TestFrame::Create(&session, &boardLog);
    // The failure must be set before addChild, because the board is created as the frame enters
    // the scene.
    frame->boardInitResult = false;
    content->addChild(frame);
    EXPECT_EQ(session.reports, Strings{"error 答题板创建失败"});
}

TEST_F(FrameTest, ATypeWithoutABoardFailsToCreateOne) {
    session.type = 15;
    session.AddQuestions(1);
    // The real frame is used here instead of the scripted one, so that its own choice of a board
    // by type is what fails.
    ExamineFrameUI* real = ExamineFrameUI::CreateUI(&session);
    content->addChild(real);
    EXPECT_EQ(session.reports, Strings{"error 答题板创建失败"});
}

TEST_F(FrameTest, ATaskTextAsWideAsTheLimitMoves) {
    struct Case {
        std::string text;  // at font size 28: a Chinese character is 28 points wide
        bool moves;
    };
    // A narrow character counts as half of a wide one, 14 points, so 29 of them make 406. Fifteen
    // wide ones make 15 * 28 = 420, and reaching the limit is already enough to move. Exactly one
    // of the two text widgets is visible in each case.
    const Case cases[] = {{std::string(29, 'a'), false},  // 29 narrow characters: 406 points
                          {"一二三四五六七八九十一二三四", false},  // 392 points
                          {"一二三四五六七八九十一二三四五", true}};  // 420 points: the limit itself
    for (const Case& c : cases) {
        session = ScriptedSession();
        session.desc = c.text;
        session.AddQuestions(1);
        content->removeAllChildren();
        Start();
        const bool moving = engine::testing::findNode("txtDescMove")->isVisible();
        EXPECT_EQ(moving, c.moves) << c.text;
        EXPECT_EQ(engine::testing::findNode("txtDesc")->isVisible(), !c.moves) << c.text;
    }
}

TEST_F(FrameTest, TheFailMarkBouncesInThenTheFloatEndHidesIt) {
    session.AddQuestions(2);
    Start();
    // The recorder has to exist before the mark appears, since the sound starts with it.
    engine::testing::SoundRecorder sounds;
    frame->FloatFail();
    engine::Node* mark = engine::testing::findNode("fail");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FLOAT_EQ(mark->getScale(), 0.0f);
    EXPECT_EQ(sounds.records(), Strings{testsupport::SourcePath("res/sound/answer_wrong.mp3")});
    // The mark grows from 0 to 1.5 in 0.4 s, stays for 0.2 s and is then hidden. The steps look at
    // 0.2 s, 0.4 s and 0.65 s, the last one just past the end.
    engine::testing::advance(0.2);
    EXPECT_GT(mark->getScale(), 1.0f) << "bounced out: past two thirds at half the time";
    engine::testing::advance(0.2);
    EXPECT_FLOAT_EQ(mark->getScale(), 1.5f);
    EXPECT_TRUE(mark->isVisible()) << "held for 0.2 s";
    engine::testing::advance(0.25);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(Shown("txtScore"), "0");
    EXPECT_TRUE(frame->IsRunning()) << "the round was not over";
    EXPECT_TRUE(session.reports.empty());
}

TEST_F(FrameTest, QuittingAsksFirstAndOnlyTheConfirmationQuits) {
    // Clearing first makes the count of one dialog below mean this test's dialog alone.
    host::EngineJavaHelper::Clear();
    host::EngineJavaHelper::Register();
    engine::android::registerNatives();
    session.AddQuestions(1);
    Start();
    ASSERT_TRUE(engine::testing::tap("Button_1"));
    ASSERT_EQ(host::EngineJavaHelper::Shown().size(), 1u);
    EXPECT_EQ(host::EngineJavaHelper::Shown()[0].message, ExamineFrameUI::kQuitText);
    EXPECT_EQ(host::EngineJavaHelper::Shown()[0].first, "确定");
    EXPECT_EQ(host::EngineJavaHelper::Shown()[0].second, "取消");
    // Click takes the position of the button: 1 is the second one, cancel, and 0 the first,
    // confirm. Cancelling leaves no report and the button can ask again.
    ASSERT_TRUE(host::EngineJavaHelper::Click(1));
    engine::testing::runPasses(2);
    EXPECT_TRUE(session.reports.empty());
    ASSERT_TRUE(engine::testing::tap("Button_1"));
    ASSERT_TRUE(host::EngineJavaHelper::Click(0));
    engine::testing::runPasses(2);
    EXPECT_EQ(session.reports, Strings{"quit"});
    // The Java side is shared by the whole process, so the registrations are undone for the tests
    // that follow.
    host::EngineJavaHelper::Unregister();
    java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
}

}  // namespace
