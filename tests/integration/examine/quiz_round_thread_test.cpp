/*
 * Plays set 105 with right answers and follows the result to the panel, the delegate, the server's
 * upload and the review list. The quiz is reached through node names alone, as the test keeps no
 * pointer to it. The delegate's calls are compared twice, before and after the quiz is closed, to
 * show which of them wait for the close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuizLoopbackFixture.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ErrorNoteBook.h"
#include "examine/Quiz.h"

namespace {

// All methods write to one list, so the order between different calls is checked too. Some
// arguments are left out: a beat call keeps only its score, as in "beat 100".
struct Outcome : Quiz::IDelegate {
    void SendFinishStudy(int) override { calls.push_back("finish"); }
    void SendGotFullMarks(int) override { calls.push_back("full"); }
    void SendBeatMonsterNumber(int, int score, int) override { calls.push_back("beat " + std::to_string(score)); }
    void UpdateFullMarks(int gameId) override { calls.push_back("fullmarks " + std::to_string(gameId)); }
    void OnQuizClosed() override { calls.push_back("closed"); }
    std::vector<std::string> calls;
};

// A session played in this process against the devserver on loopback, with the shipped layouts.
class QuizRoundIntegration : public examinetest::QuizLoopbackFixture {
protected:
    Outcome outcome;
};

TEST_F(QuizRoundIntegration, APictureSetPlayedRightToItsResultUploadAndReview) {
    Quiz::Create(&outcome, 105, Quiz::TYPE_GAME, 1);
    ASSERT_TRUE(AnswerPictureSetRight());
    ASSERT_EQ(Interface()->Uploads().size(), 1u);
    EXPECT_EQ(engine::testing::find<engine::ui::Text>("fankui/txtScore")->getString(), "100");
    EXPECT_EQ(outcome.calls, (std::vector<std::string>{"finish", "full", "beat 100"}));

    // A copy, so the checks below do not depend on the server's list.
    const auto upload = Interface()->Uploads()[0];
    EXPECT_EQ(upload.gameId, "105");
    EXPECT_EQ(upload.userId, "10001");
    EXPECT_EQ(upload.score, "100");
    // Two right answers out of two records give the score of 100.
    EXPECT_EQ(upload.rightCount, "2");
    EXPECT_EQ(upload.recordCount, "2");
    ASSERT_EQ(upload.records.size(), 2u);
    EXPECT_EQ(upload.records[0].id, "1051");
    EXPECT_EQ(upload.records[0].question, "哪个是苹果？");
    // For a picture question the answer is the full picture URL, the same text that the option was
    // tapped by.
    EXPECT_EQ(upload.records[0].answer, Picture("/apple.png"));
    EXPECT_EQ(upload.records[1].given, Picture("/小 猫.png"));
    EXPECT_EQ(Interface()->FullMarks("10001", "105"), 1);

    ASSERT_TRUE(engine::testing::tap("btnWrong"));
    auto* list = engine::testing::find<engine::ui::ScrollView>("ScrollView");
    ASSERT_NE(list, nullptr);
    // One row for each question; both were answered right, so Image_1 has to show in both.
    ASSERT_EQ(list->getChildrenCount(), 2u);
    for (engine::Node* row : list->getChildren()) {
        EXPECT_TRUE(row->getChildByName("Image_1")->isVisible()) << row->getName();
    }
    ASSERT_TRUE(engine::testing::tap("Button_Close"));
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    // The last two calls come only with the close, after the three already seen.
    EXPECT_EQ(outcome.calls, (std::vector<std::string>{"finish", "full", "beat 100", "fullmarks 105", "closed"}));
    // The closed quiz has taken its nodes out of the scene.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
