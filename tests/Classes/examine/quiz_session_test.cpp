/*
 * Drives whole quiz sessions through the scene, the scripted HTTP transport and the native dialog,
 * and checks what the player's taps lead to. A session is created with a delegate, fetches its
 * question set, shows a board, and after the last answer reports the outcome and puts up a result
 * panel. The fixture's recorder turns the delegate calls into strings, so that a test can compare
 * their order and arguments at once. Two plain tests need no session: one takes the upload body
 * apart again, the other lists a folder. Time moves only when a test advances it or runs the scene
 * until idle, so steps must follow the animations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../http/HttpTestKit.h"
#include "../sound/SoundTestKit.h"
#include "ExamineTestKit.h"
#include "InterfaceModule.h"
#include "ScratchDir.h"
#include "SpewCapture.h"
#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ErrorNoteBook.h"
#include "examine/Quiz.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

using engine::network::RecordingTransport;
using host::EngineJavaHelper;
using Strings = std::vector<std::string>;

namespace {

// Writes each delegate call as one line of text with its arguments, so one vector comparison
// catches a call that is absent, extra, out of order or wrongly filled.
struct SessionRecorder : Quiz::IDelegate {
    void SendFinishStudy(int value) override { calls.push_back("finish " + std::to_string(value)); }
    void SendGotFullMarks(int value) override { calls.push_back("full " + std::to_string(value)); }
    void SendBeatMonsterNumber(int kind, int score, int value) override {
        calls.push_back("beat " + std::to_string(kind) + " " + std::to_string(score) + " " + std::to_string(value));
    }
    void UpdateFullMarks(int gameId) override { calls.push_back("fullmarks " + std::to_string(gameId)); }
    void OnQuizClosed() override { calls.push_back("closed"); }
    Strings calls;
};

// Builds the XML of a set with one group. Question i gets one right and one wrong text, so
// Set("XZ_8", 2) holds 第1题 with 对1 and 错1, and 第2题 with 对2 and 错2. Tests tap these texts, and
// since the number is part of them, no two are alike.
std::string Set(const std::string& code, int questions, int passScore = 60, int life = 3) {
    std::string items;
    for (int i = 1; i <= questions; ++i) {
        items += "<i id=\"" + std::to_string(i) + "\"><q>第" + std::to_string(i) + "题</q><r>对" + std::to_string(i) +
                 "</r><w>错" + std::to_string(i) + "</w></i>";
    }
    return "<set subjectType=\"" + code + "\" time=\"60000\" life=\"" + std::to_string(life) + "\" passScore=\"" +
           std::to_string(passScore) + "\" gameCue=\"选一选\"><g>" + items + "</g></set>";
}

// A running scene with the shipped layouts and sounds, the scripted HTTP transport, the native dialog and a
// current player.
class QuizTest : public httptest::HttpFixture {
protected:
    // The base fixture goes first because the transport used on the next line comes from it.
    void SetUp() override {
        HttpFixture::SetUp();
        // A standing reply, so that a round which uploads its records gets an answer without the
        // test scripting one.
        m_transport->Always("UserErrorQuestion", RecordingTransport::Reply(200, "1"));
        FMOD::standin::Reset();
        // Ties sound time to engine time: 0.5 on the engine clock reads as 500 here, so advancing
        // the scene also moves the sounds on.
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        EngineJavaHelper::Clear();
        EngineJavaHelper::Register();
        engine::android::registerNatives();
        engine::testing::clearMessageBoxes();
        scene = examinetest::RunShippedScene();
        examinetest::SetCurrentPlayer("u1");
    }
    // Undoes the set-up from the scene outwards. The sessions leave the scene and lose their last
    // held reference while the sounds, dialog and transport they may still use are in place; the
    // base fixture goes last.
    void TearDown() override {
        scene->removeAllChildren();
        // Pairs with the retain in Hold; a quiz created in a test without Hold must not be added
        // to this list.
        for (Quiz* quiz : held) {
            quiz->release();
        }
        engine::testing::runPasses(2);
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        // Some tests point the layouts at a folder that does not exist, and this setting outlives
        // the fixture, so it is put back here for the next test.
        ResourceUtil::setFileNamePath("");
        Game::Instance()->Reset();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        HttpFixture::TearDown();
    }

    // A session for game 12 with value 3, its set answered by the transport, run until its frame plays.
    Quiz* Open(const std::string& set, Quiz::TYPE type = Quiz::TYPE_GAME) {
        // The reply is queued before the session exists, so it is there whenever the session sends
        // its request.
        m_transport->Push("GameInterface_v3", RecordingTransport::Reply(200, set));
        Quiz* quiz = Hold(Quiz::Create(&recorder, 12, type, 3));
        EXPECT_TRUE(RunUntilIdle());
        engine::testing::advance(0.35);  // the board slides in
        return quiz;
    }
    static bool TapText(const std::string& text) { return engine::testing::tap("text:" + text); }
    // An ASSERT inside a helper leaves only the helper, so after a text that cannot be tapped the
    // failure is recorded but the calling test goes on.
    static void Answer(const std::string& text) {
        ASSERT_TRUE(TapText(text)) << text;
        engine::testing::advance(0.7);  // the float, and the next question sliding in
    }
    // Returns the bodies of the record uploads in the order they were sent. The transport also
    // logs the requests for question sets, which the URL check filters out.
    Strings Uploads() const {
        Strings bodies;
        for (const auto& call : m_transport->Calls()) {
            if (call.url.find("UserErrorQuestion.ashx?") != std::string::npos) {
                bodies.push_back(call.body);
            }
        }
        return bodies;
    }
    static bool InScene(Quiz* quiz) { return quiz->getParent() != nullptr; }
    // Kept for the test to look at after the session let go of itself.
    Quiz* Hold(Quiz* quiz) {
        quiz->retain();
        held.push_back(quiz);
        return quiz;
    }
    // Raw pointers that each own one reference, taken in Hold. They keep a closed session
    // readable, for example for its parent, until TearDown.
    std::vector<Quiz*> held;

    examinetest::RootsScope roots;
    engine::Scene* scene = nullptr;
    // Sessions get its address as their delegate. As a member of the fixture it is destroyed only
    // after TearDown has released them.
    SessionRecorder recorder;
};

// The value 3 given to the session comes back in the three round reports, while the game id 12
// comes back in the marks update. That update waits for the back button, and the close follows it.
TEST_F(QuizTest, AFullMarksRoundReportsInOrderAndBackClosesAfterUpdatingTheMarks) {
    Quiz* quiz = Open(Set("XZ_8", 2));
    ASSERT_NE(quiz->GetFrame(), nullptr);
    EXPECT_EQ(quiz->GetLoadingUI(), nullptr);
    Answer("对1");
    Answer("对2");
    EXPECT_EQ(recorder.calls, (Strings{"finish 3", "full 3", "beat 1 100 3"}));
    ASSERT_NE(quiz->GetResultPanel(), nullptr);
    EXPECT_EQ(quiz->GetResultPanel()->getLocalZOrder(), 1);
    EXPECT_EQ(quiz->GetFrame()->getLocalZOrder(), 0);
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(recorder.calls, (Strings{"finish 3", "full 3", "beat 1 100 3", "fullmarks 12", "closed"}));
    EXPECT_FALSE(InScene(quiz));
    engine::testing::runPasses(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A pass score of 101 cannot be reached, so even 100 points fail: neither finish nor full is sent.
// Leaving still updates the marks, since that depends on the best score and not on passing.
TEST_F(QuizTest, AFailedRoundReportsOnlyTheOutcome) {
    Open(Set("XZ_8", 2, 101));
    Answer("对1");
    Answer("对2");
    EXPECT_EQ(recorder.calls, Strings{"beat 1 100 3"});
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(recorder.calls, (Strings{"beat 1 100 3", "fullmarks 12", "closed"})) << "the best score was 100";
}

// With a pass score of 0 both rounds pass. The second has one wrong answer and scores 70, so it
// sends finish without full, yet the marks are updated on leaving because the best score stays
// 100.
TEST_F(QuizTest, PlayingAgainReusesTheFrameAndTheBestScoreCounts) {
    Quiz* quiz = Open(Set("XZ_8", 2, 0));
    ExamineFrameUI* frame = quiz->GetFrame();
    Answer("对1");
    Answer("对2");
    ASSERT_TRUE(engine::testing::tap("btnAgain"));
    EXPECT_EQ(quiz->GetResultPanel(), nullptr);
    // Pointer equality shows that the same frame object serves the second round; it is raised to
    // order 1, where it was 0 under the result panel.
    EXPECT_EQ(quiz->GetFrame(), frame);
    EXPECT_EQ(frame->getLocalZOrder(), 1);
    // Records of the first round must be gone before the second starts, or its upload would carry
    // four instead of two.
    EXPECT_TRUE(quiz->GetRecords().Count() == 0);
    // The board slides in again for the new round, so its answers can be tapped only after this.
    engine::testing::advance(0.35);
    Answer("错1");
    Answer("对2");
    EXPECT_EQ(quiz->GetScore(), 70);
    EXPECT_EQ(quiz->GetBestScore(), 100);
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(recorder.calls, (Strings{"finish 3", "full 3", "beat 1 100 3", "finish 3", "beat 1 70 3",
                                       "fullmarks 12", "closed"}));
    EXPECT_EQ(Uploads().size(), 2u) << "one upload per round";
}

// Right answers are recorded as well as wrong ones. With 错1 and then 对2 the right count is 1, the
// record count is 2 and the score 70.
TEST_F(QuizTest, TheUploadCarriesEveryRecordOfTheRound) {
    Open(Set("XZ_8", 2));
    Answer("错1");
    Answer("对2");
    const Strings uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const auto upload = devserver::InterfaceModule::DecodeUpload(uploads[0]);
    EXPECT_EQ(upload.gameId, "12");
    EXPECT_EQ(upload.userId, "u1");
    EXPECT_EQ(upload.spendTime, "1");
    EXPECT_EQ(upload.rightCount, "1");
    EXPECT_EQ(upload.recordCount, "2");
    EXPECT_EQ(upload.score, "70");
    ASSERT_EQ(upload.records.size(), 2u);
    EXPECT_EQ(upload.records[0].question, "第1题");
    EXPECT_EQ(upload.records[0].answer, "对1");
    EXPECT_EQ(upload.records[0].given, "错1");
    EXPECT_EQ(upload.records[1].given, "对2");
    const auto calls = m_transport->Calls();
    EXPECT_EQ(calls.back().url, "http://iface.test/gamegroupinterface/UserErrorQuestion.ashx?");
    EXPECT_EQ(calls.back().method, engine::network::TransferRequest::Method::Post);
}

// The texts contain the very characters that frame a record or a form field, such as braces, ==, &
// and %. The second, plain record is there to show that such a text does not swallow or shift what
// follows it.
TEST(QuizUploadTest, RecordTextsComeBackWholeOnceDecoded) {
    struct Case {
        std::string question;
        std::string answer;
        std::string given;
    };
    const Case cases[] = {
        {"cat", "cat", "cat"},
        {"a&b=c", "x==y", "}{"},
        {"100% 对", "{5==q}", "a|b"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CUtlVector<NiPointer<ExamineModel>> records;
        // The given answer travels as the record's only option, which is where the upload takes it
        // from.
        records.AddToTail(examinetest::Question(5, c.question, c.answer, {c.given}));
        records.AddToTail(examinetest::Question(6, "dog", "dog", {"dig"}));
        const std::string body = Quiz::UploadBody(12, "u&1", 40, 1, 70, records);
        const auto upload = devserver::InterfaceModule::DecodeUpload(body);
        EXPECT_TRUE(upload.wellFormed) << body;
        EXPECT_EQ(upload.userId, "u&1");
        ASSERT_EQ(upload.records.size(), 2u) << body;
        EXPECT_EQ(upload.records[0].id, "5");
        EXPECT_EQ(upload.records[0].question, c.question);
        EXPECT_EQ(upload.records[0].answer, c.answer);
        EXPECT_EQ(upload.records[0].given, c.given);
        EXPECT_EQ(upload.records[1].given, "dig");
    }
    // A plain example: plain texts keep their framing once decoded.
    CUtlVector<NiPointer<ExamineModel>> example;
    example.AddToTail(examinetest::Question(5, "cat", "cat", {"cat"}));
    example.AddToTail(examinetest::Question(6, "dog", "dog", {"dig"}));
    // Only the form encoding is undone here, which leaves the record framing visible: id,
    // question, answer and given joined by == inside braces, with records set side by side and no
    // separator. The field qerrcount is 2 because it counts the records, though only dig is wrong.
    const auto fields = devserver::InterfaceModule::DecodeForm(Quiz::UploadBody(12, "u1", 40, 1, 70, example));
    std::string decoded;
    for (const auto& field : fields) {
        decoded += (decoded.empty() ? "" : "&") + field.first + "=" + field.second;
    }
    EXPECT_EQ(decoded,
              "gameid=12&userId=u1&spendTime=40&qokcount=1&qerrcount=2&score=70&errquestions={5==cat==cat==cat}"
              "{6==dog==dog==dig}");
    // An empty list drops the errquestions field altogether, while the counts are still sent as 0.
    EXPECT_EQ(Quiz::UploadBody(12, "u1", 0, 0, 40, CUtlVector<NiPointer<ExamineModel>>()),
              "gameid=12&userId=u1&spendTime=0&qokcount=0&qerrcount=0&score=40")
        << "no records, no errquestions";
}

// With no question to answer, the result panel is up as soon as the set has loaded. The review
// button is still there but has no records to show, so it must leave the scene as it is.
TEST_F(QuizTest, AnEmptySetEndsAtOnceAndItsReviewOpensNothing) {
    Quiz* quiz = Open("<set subjectType=\"XZ_8\" time=\"60000\" life=\"3\" passScore=\"0\"><g/></set>");
    ASSERT_NE(quiz->GetResultPanel(), nullptr) << "the board finished its only group while it was built";
    EXPECT_EQ(quiz->GetRecords().Count(), 0);
    ASSERT_TRUE(engine::testing::tap("btnWrong"));
    EXPECT_EQ(engine::testing::findNode("CuoTiben"), nullptr);
}

TEST_F(QuizTest, TheReviewOpensOverTheResult) {
    Quiz* quiz = Open(Set("XZ_8", 1));
    Answer("错1");
    ASSERT_TRUE(engine::testing::tap("btnWrong"));
    engine::Node* book = engine::testing::findNode("CuoTiben");
    ASSERT_NE(book, nullptr);
    // The named node is the root of the review's layout. Its parent is the review itself, which
    // hangs directly under the session.
    EXPECT_EQ(book->getParent()->getLocalZOrder(), 1);
    EXPECT_EQ(book->getParent()->getParent(), quiz);
}

// One load makes three attempts before it asks the player, so three failures lead to a single
// dialog. Button 0 loads again and button 1 leaves.
TEST_F(QuizTest, ALoadingErrorOffersAnotherTryAndAWayOut) {
    for (int i = 0; i < 3; ++i) {
        m_transport->Push("GameInterface_v3", RecordingTransport::Failure("timed out"));
    }
    Quiz* quiz = Hold(Quiz::Create(&recorder, 12, Quiz::TYPE_GAME, 3));
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(EngineJavaHelper::Shown().size(), 1u);
    EXPECT_EQ(EngineJavaHelper::Shown()[0].message, "加载超时，尝试重新加载");
    EXPECT_EQ(EngineJavaHelper::Shown()[0].second, "退出");
    // Queued before the click, because the click starts the new request.
    m_transport->Push("GameInterface_v3", RecordingTransport::Reply(200, Set("XZ_8", 1)));
    ASSERT_TRUE(EngineJavaHelper::Click(0));
    // A single pass shows the reload title while the request is still under way; running until
    // idle at this point would replace it with the board.
    engine::testing::runPasses(1);
    EXPECT_EQ(engine::testing::find<engine::ui::Text>("txtTitle")->getString(), Quiz::kReloadTitle);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_NE(quiz->GetFrame(), nullptr);

    // And the way out.
    m_transport->Clear();
    recorder.calls.clear();
    for (int i = 0; i < 3; ++i) {
        m_transport->Push("GameInterface_v3", RecordingTransport::Failure("timed out"));
    }
    // The first session is still in the scene here, so the test asks for this session's parent
    // instead of counting the scene's children.
    Quiz* second = Hold(Quiz::Create(&recorder, 13, Quiz::TYPE_GAME, 3));
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(EngineJavaHelper::Click(1));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(recorder.calls, Strings{"closed"});
    EXPECT_FALSE(InScene(second));
    EXPECT_EQ(m_transport->CallCount(), 3u) << "no more requests";
}

TEST_F(QuizTest, AConfirmedQuitClosesOnceWithoutAnUploadAndRestartsTheMusic) {
    Open(Set("XZ_8", 2));
    // Starts after the session has opened, so that it holds only what quitting plays: the
    // background music, once.
    engine::testing::SoundRecorder sounds;
    ASSERT_TRUE(engine::testing::tap("Button_1"));
    ASSERT_TRUE(EngineJavaHelper::Click(0));
    ASSERT_TRUE(RunUntilIdle());
    // A quit in mid-round skips the marks update that the back button sends, as well as the round
    // reports.
    EXPECT_EQ(recorder.calls, Strings{"closed"});
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(sounds.records(), Strings{testsupport::SourcePath("res/sound/BGM.mp3")});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// In a line set the player taps a question and then an answer. Joining 第1题 to 对2 is wrong but
// counts as an answer, and 第1题 can be tried again. The second try is right, which makes two
// answers and ends the round at 70 without 第2题 being touched.
TEST_F(QuizTest, ALineSetIsPlayedOnItsBoardDownToTheUpload) {
    Open(Set("LX_8", 2));
    EXPECT_TRUE(engine::testing::messageBoxes().empty());
    ASSERT_TRUE(TapText("第1题"));
    Answer("对2");
    ASSERT_TRUE(TapText("第1题"));
    ASSERT_TRUE(TapText("对1"));
    engine::testing::advance(1.0);  // the line grows, then the float ends the round: two answers of two
    const Strings uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const auto upload = devserver::InterfaceModule::DecodeUpload(uploads[0]);
    EXPECT_EQ(upload.score, "70");
    ASSERT_EQ(upload.records.size(), 2u);
    EXPECT_EQ(upload.records[0].given, "对2");
    EXPECT_EQ(recorder.calls, (Strings{"finish 3", "beat 1 70 3"}));
}

TEST_F(QuizTest, WithoutAResultLayoutTheSessionClosesAsOnBack) {
    Open(Set("XZ_8", 1));
    // Set after the board is built, so the round can be played and only the result panel fails to
    // load. The session then sends the same calls as a tap on the back button.
    ResourceUtil::setFileNamePath("no-such-folder/");
    Answer("对1");
    EXPECT_EQ(recorder.calls, (Strings{"finish 3", "full 3", "beat 1 100 3", "fullmarks 12", "closed"}));
}

TEST_F(QuizTest, ABoardThatCannotBeBuiltShowsTheNativeBoxAndEndsTheSession) {
    m_transport->Push("GameInterface_v3", RecordingTransport::Reply(200, Set("XZ_8", 2)));
    Quiz* quiz = Hold(Quiz::Create(&recorder, 12, Quiz::TYPE_GAME, 3));
    // Set between creation and loading: the set still arrives, and building the board is what
    // fails. No round was played, so the delegate hears only the close.
    ResourceUtil::setFileNamePath("no-such-folder/");  // the board's layout is not there
    ASSERT_TRUE(RunUntilIdle());
    const std::vector<engine::MessageBoxRecord> boxes = engine::testing::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "提示！");
    EXPECT_EQ(boxes[0].text, "答题板创建失败");
    EXPECT_EQ(recorder.calls, Strings{"closed"});
    EXPECT_FALSE(InScene(quiz));
    EXPECT_TRUE(Uploads().empty());
}

// In an exam the delegate gets kind 2 in place of 1, and neither finish nor full even at 100
// points. The panel keeps its laid-out score of 0 and no result sound plays, but its buttons work.
// Two wrong answers in the second round give 40, and the earlier 100 still brings the marks
// update.
TEST_F(QuizTest, AnExamReportsKindTwoAloneUploadsNothingAndLeavesThePanelAsLaidOut) {
    engine::testing::SoundRecorder sounds;
    Quiz* quiz = Open(Set("XZ_8", 2), Quiz::TYPE_EXAM);
    ASSERT_NE(quiz->GetFrame(), nullptr);
    Answer("对1");
    Answer("对2");
    EXPECT_EQ(recorder.calls, Strings{"beat 2 100 3"});
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(quiz->GetTime(), -1);
    EXPECT_EQ(quiz->GetResult(), 2);
    ResultUI* panel = quiz->GetResultPanel();
    ASSERT_NE(panel, nullptr);
    auto* score = dynamic_cast<engine::ui::Text*>(panel->getChildByName("fankui")->getChildByName("txtScore"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "0");
    for (const std::string& sound : sounds.records()) {
        EXPECT_EQ(sound.find("quiz_"), std::string::npos) << sound;
        EXPECT_EQ(sound.find("question_result"), std::string::npos) << sound;
    }
    ASSERT_TRUE(engine::testing::tap("btnAgain")) << "the buttons are bound";
    EXPECT_EQ(quiz->GetResultPanel(), nullptr);
    engine::testing::advance(0.35);
    Answer("错1");
    Answer("错2");
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(recorder.calls, (Strings{"beat 2 100 3", "beat 2 40 3", "fullmarks 12", "closed"}));
}

// Only the folder's own regular files, found through the search paths; a folder that is not there is named.
TEST(QuizFolderTest, ListsTheRegularFilesOfAFolderAndNamesOneThatCannotBeOpened) {
    testsupport::ScratchDir dir;
    dir.Write("sets/a.xml", "<set/>");
    dir.Write("sets/b.png", "png");
    dir.Write("sets/inner/c.xml", "<set/>");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The file utilities are shared by the whole process and this test has no fixture to restore
    // them, so the search paths are saved here and put back below.
    const Strings searchPaths = files->getSearchPaths();
    files->addSearchPath(dir.Path(), true);

    Strings names = Quiz::getFilePathAtVec("sets");
    // Sorted because the order in which a folder lists its entries is not fixed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"a.xml", "b.png"}));

    testsupport::SpewCapture spew;
    EXPECT_TRUE(Quiz::getFilePathAtVec("nosuch").empty());
    EXPECT_TRUE(Quiz::getFilePathAtVec(dir / "sets/a.xml").empty());  // a file is no folder
    EXPECT_TRUE(Quiz::getFilePathAtVec(dir / "sets/inner/..").empty());  // refused by the lookup
    files->setSearchPaths(searchPaths);
    Strings named;  // the lookup adds warnings of its own
    for (const std::string& text : spew.Texts(SPEW_WARNING)) {
        // True only for texts that begin with this prefix.
        if (text.rfind("cannot open ", 0) == 0) {
            named.push_back(text);
        }
    }
    EXPECT_EQ(named, (Strings{"cannot open nosuch\n", "cannot open " + (dir / "sets/a.xml") + "\n",
                                                 "cannot open " + (dir / "sets/inner/..") + "\n"}));
}

}  // namespace
