// The play scene on the manual clock at 1/60 s with seeded randoms, the versus screen's timing and the upload.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RozOdorTestKit.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "rozodor/LoadingUI.h"
#include "rozodor/RozOdorGameScene.h"

namespace {

using rozodortest::EventService;
using rozodortest::Strings;

// Drives the play scene with prepared replies and checks score, clock, lives, fish and the parts
// uploaded at the end. Most tests pass a reply to Start, which seeds the randoms, shows the scene
// and steps the clock until the versus screen hands over. From there Tap, Seconds and Passes move
// the game on, and getters or node lookups read the outcome. The scene reports to a GameSide held
// by the fixture, so its delegate is cleared before the test gives up its reference. The later
// tests show the versus screen by itself, with a delegate that notes what arrived and when.
constexpr float kStep = 1.0f / 60.0f;
const char* const kQuestionsCmd = "ArithmeticSubjectList";
const char* const kUploadCmd = "ArithmeticAdd";

// Question(3, 3, 10) gives QID 3, QS "3 + 10 = ?" and QA "13". The answer is sent as text, and the
// fish are looked up by that same text.
std::string Question(int id, int a, int b) {
    return "{\"QID\":" + std::to_string(id) + ",\"QS\":\"" + std::to_string(a) + " + " + std::to_string(b) +
           " = ?\",\"QA\":\"" + std::to_string(a + b) + "\"}";
}

// Levels of that many questions each; answers differ across the whole game.
std::string Game(const std::vector<int>& sizes, int levelTime = 60) {
    std::string levels;
    // The id runs on across levels, so sizes {2, 1} give ids 1, 2 and 3 with answers 11, 12 and
    // 13. Fish finds a fish by its answer alone, so two equal answers would make it ambiguous
    // which one a test taps.
    int id = 1;
    for (size_t l = 0; l < sizes.size(); ++l) {
        std::string level;
        for (int q = 0; q < sizes[l]; ++q, ++id) {
            level += (q ? "," : "") + Question(id, id, 10);
        }
        levels += (l ? ",[" : "[") + level + "]";
    }
    return EventService::Envelope(1, "", "{\"GameTime\":" + std::to_string(levelTime) + ",\"QList\":[" + levels + "]}");
}

// The state's side of the scene.
struct GameSide : RozOdorGameScene::IDelegate {
    void OnClickBack() override { ++backs; }
    NiPointer<rozodor::ChallengeInfo> GetChallengeInfo() override { return challenge; }
    int GetGrade() override { return 2; }
    std::string GetMyUserId() override { return "10001"; }
    std::string GetMyUserName() override { return "测试同学"; }
    std::string GetMyAvatarUrl() override { return "http://pic.test/10001.png"; }

    // May be null: the game is then played without a challenge, and its upload leaves out GameId
    // and Chuserid.
    NiPointer<rozodor::ChallengeInfo> challenge;
    // ToTheGame also stops on this count. Once it is above 0, a further Start in the same test
    // would no longer wait for the versus screen.
    int backs = 0;
};

// The score is the one the player has to beat; reaching it exactly still loses.
NiPointer<rozodor::ChallengeInfo> Challenge(int gameId, const std::string& holder, int score) {
    NiPointer<rozodor::ChallengeInfo> c(new rozodor::ChallengeInfo());
    c->m_gameId = gameId;
    c->m_gameName = "20以内进位加法";
    c->m_leiZhu->m_userId = holder;
    c->m_leiZhu->m_userName = "李小红";
    c->m_leiZhu->m_icoUrl = "http://pic.test/10002.png";
    c->m_leiZhu->m_score = score;
    c->m_leiZhu->m_time = 38;
    return c;
}

// The members are public because the scripted cases get a PlayTest& inside a test body. That body
// belongs to a derived class, which C++ does not let reach protected members through a reference
// to the base.
class PlayTest : public rozodortest::RozOdorFixture {
public:
    void SetUp() override {
        RozOdorFixture::SetUp();
        side.challenge = Challenge(2, "10002", 800);
        // Set once for the whole test, since several tests finish more than one game and each
        // finished game uploads.
        service->AlwaysAnswer(kUploadCmd, EventService::Envelope(1, ""));
    }
    void TearDown() override {
        if (game) {
            // The scene holds a pointer to side, a member of this fixture, so the link is cut
            // before the reference is dropped. Tests that release the scene themselves set game to
            // null, which skips this block.
            game->ClearDelegate();
            game->release();
            game = nullptr;
        }
        RozOdorFixture::TearDown();
    }

    // The scene shown with that reply to its question request, past the versus screen.
    void Start(const std::string& reply, unsigned seed = 7) {
        Vesk::SeedRandomEngines(seed);
        // The reply has to be in place before the scene exists, as the scene asks for its
        // questions without further help from the test.
        service->Answer(kQuestionsCmd, reply);
        game = RozOdorGameScene::CreateScene(&side);
        ASSERT_NE(game, nullptr);
        // Keeps the scene alive for the test's own pointer even after the director has moved on to
        // another scene; each retain is paired with a release in the test or in TearDown.
        game->retain();
        engine::Director::getInstance()->replaceScene(game);
        ToTheGame();
    }
    // Passes until the versus screen has handed over (at most 6 s).
    void ToTheGame() const {
        // An empty reply makes the scene go back instead of starting to play, so the count of
        // backs ends the wait as well. Without it such a test would step through the full 360
        // passes.
        for (int i = 0; i < 360 && game->GetState() == RozOdorGameScene::kIdle && side.backs == 0; ++i) {
            Passes(1);
        }
    }
    static void Seconds(float seconds) { engine::testing::advance(seconds, kStep); }
    static void Passes(int n) { engine::testing::runPasses(n, kStep); }

    RozOdorGameItem* Fish(const std::string& answer) const {
        for (RozOdorGameItem* fish : game->GetSwimming()) {
            if (fish->GetAnswer() == answer) return fish;
        }
        return nullptr;
    }
    std::string Right() const { return game->GetQuestion() ? game->GetQuestion()->answer : ""; }
    // Skips fish already answered, which can still be among the swimming ones while their
    // animation runs. With no candidate it returns an empty text, for which Tap then finds no fish
    // and fails.
    std::string Wrong() const {
        for (RozOdorGameItem* fish : game->GetSwimming()) {
            if (fish->GetAnswer() != Right() && !fish->IsAnswered()) return fish->GetAnswer();
        }
        return "";
    }
    // The fish's own click, as its button gives it.
    void Tap(const std::string& answer) {
        RozOdorGameItem* fish = Fish(answer);
        ASSERT_NE(fish, nullptr) << answer;
        // Calls the handler directly instead of sending a touch. A tap therefore reaches the fish
        // even behind a dialog, and whether it counts is decided by the game's state alone.
        fish->OnClick(nullptr);
        Passes(1);
    }
    static std::string Shown(const std::string& selector) {
        auto* text = dynamic_cast<engine::ui::Text*>(engine::testing::findNode(selector));
        // A missing node gives a text no label shows, so the comparison fails with a readable
        // message instead of a null access.
        return text ? text->getString() : "<missing>";
    }
    static bool HeartShown(int i) {
        engine::Node* image = engine::testing::findNode("life" + std::to_string(i) + "/Image_2");
        return image && image->isVisible();
    }
    std::vector<EventService::Request> Uploads() const { return Asked(kUploadCmd); }

    GameSide side;
    RozOdorGameScene* game = nullptr;
};

// Each case starts a fresh scene and plays it through the fixture's helpers. Together they fix the
// rules: 50 points for a right answer, 50 points and 15 s off for a wrong one, 10 points per
// second left when a level is cleared, and 300 per life left at the end of the game.
TEST_F(PlayTest, AScriptedGameScoresAsTheRulesSay) {
    struct Case {
        const char* what;
        std::vector<int> levels;
        std::function<void(PlayTest&)> play;
    };
    const Case cases[] = {
        {"a right answer after 10 s, then a wrong one", {4},
         [](PlayTest& t) {
             t.Seconds(10);
             EXPECT_EQ(t.game->GetTimeLeft(), 50);
             t.Tap(t.Right());
             EXPECT_EQ(t.game->GetScore(), 50);
             t.Seconds(0.9f);
             EXPECT_EQ(Shown("txtScore"), "50") << "shown once the fish's animation ended";
             // A copy, because the tap moves the game on to another question and the pointer would
             // no longer describe the one answered wrongly.
             const rozodor::question_t asked = *t.game->GetQuestion();
             t.Tap(t.Wrong());
             EXPECT_EQ(t.game->GetScore(), 0);
             // A second that has begun still counts as left: after about 10.9 s the clock reads
             // 50, and the penalty of 15 makes it 35.
             EXPECT_EQ(t.game->GetTimeLeft(), 35);
             EXPECT_EQ(Shown("txtTime"), "35");
             ASSERT_EQ(t.game->GetWrongList().size(), 1u);
             EXPECT_EQ(t.game->GetWrongList()[0].id, asked.id);
             t.Seconds(1.0f);  // the failed fish's animation
             // Not asked again: two left, neither of them that one.
             for (int i = 0; i < 2; ++i) {
                 // Four questions, one answered right and one wrong, leave two. A wrong answer
                 // uses its question up, so these two taps finish the game.
                 ASSERT_NE(t.game->GetQuestion(), nullptr);
                 EXPECT_NE(t.game->GetQuestion()->id, asked.id);
                 t.Tap(t.Right());
             }
             EXPECT_EQ(t.game->GetState(), RozOdorGameScene::kOver);
         }},
        {"a wrong answer first does not go below 0", {3},
         [](PlayTest& t) {
             t.Tap(t.Wrong());
             EXPECT_EQ(t.game->GetScore(), 0);
             t.Seconds(1.0f);
             EXPECT_EQ(Shown("txtScore"), "0");
         }},
        {"level 1 cleared with 20 s left, then the third and later levels", {2, 1, 1, 1, 1},
         [](PlayTest& t) {
             t.Seconds(40);
             t.Tap(t.Right());
             t.Tap(t.Right());
             // Two right answers give 100, and the 20 s left give 20 × 10 = 200. There is no bonus
             // for lives yet, as more levels follow.
             EXPECT_EQ(t.game->GetScore(), 100 + 200);
             EXPECT_EQ(t.game->GetState(), RozOdorGameScene::kPaused);
             EXPECT_NE(engine::testing::findNode("pass_1"), nullptr);
             EXPECT_EQ(Shown("pass_1/Image_2/Text_1"), "300");
             // The banner stays for up to a second with the game paused. Only after that does the
             // next level begin, with a full clock of 60 s.
             t.Seconds(1.0f);
             EXPECT_EQ(engine::testing::findNode("pass_1"), nullptr);
             EXPECT_EQ(t.game->GetState(), RozOdorGameScene::kRunning);
             EXPECT_EQ(Shown("txtLevel"), "2");
             EXPECT_EQ(Shown("txtScore"), "300");
             EXPECT_EQ(t.game->GetTimeLeft(), 60);
             // Clearing levels 2, 3 and 4 shows these in turn: from the third level on the same
             // banner is used again. The second after each tap lets the banner go before the next
             // answer.
             for (const char* shown : {"pass_2", "pass_3", "pass_3"}) {
                 t.Tap(t.Right());
                 EXPECT_NE(engine::testing::findNode(shown), nullptr) << shown;
                 t.Seconds(1.0f);
             }
             EXPECT_EQ(Shown("txtLevel"), "5");
         }},
        {"three time-outs end the game", {3},
         [](PlayTest& t) {
             // Slightly more than the level's 60 s, so the time-out has surely happened. The
             // hearts go out from the highest index down: 2, then 1, then 0.
             t.Seconds(60.1f);
             EXPECT_EQ(t.game->GetLives(), 2);
             EXPECT_FALSE(HeartShown(2));
             EXPECT_TRUE(HeartShown(1));
             EXPECT_EQ(t.game->GetState(), RozOdorGameScene::kPaused);
             t.Seconds(1.0f);
             // After a lost life the level goes on with 20 s, not with its full time.
             EXPECT_EQ(t.game->GetTimeLeft(), 20);
             EXPECT_EQ(t.game->GetState(), RozOdorGameScene::kRunning);
             t.Seconds(20.0f);
             EXPECT_EQ(t.game->GetLives(), 1);
             EXPECT_FALSE(HeartShown(1));
             // One second of pause after the second time-out, then the 20 s of the last life.
             t.Seconds(1.0f + 20.0f);
             EXPECT_EQ(t.game->GetLives(), 0);
             EXPECT_FALSE(HeartShown(0));
             t.Seconds(1.0f);
             EXPECT_EQ(t.game->GetState(), RozOdorGameScene::kOver);
             EXPECT_EQ(t.game->GetScore(), 0);
             EXPECT_NE(engine::testing::findNode("text:挑战失败"), nullptr);
         }},
        {"game over with 2 lives and 12 s left", {1},
         [](PlayTest& t) {
             // The time-out and the pause behind it; the clock then runs on from 20 s.
             t.Seconds(60.1f + 1.0f);
             t.Seconds(8.0f);
             EXPECT_EQ(t.game->GetTimeLeft(), 12);
             t.Tap(t.Right());
             // One right answer, 2 lives × 300 and 12 s × 10 make 770. The time used adds up both
             // clocks, 60 s and 8 s, and leaves out the pause.
             EXPECT_EQ(t.game->GetScore(), 50 + 600 + 120);
             EXPECT_EQ(t.game->GetTimeUsed(), 60 + 8);
         }},
        {"a wrong answer that empties the clock costs a life", {3},
         [](PlayTest& t) {
             t.Seconds(50);
             // With 10 s left the penalty of 15 would give −5, so the clock stops at 0 and the
             // time-out rule applies at once.
             t.Tap(t.Wrong());
             EXPECT_EQ(t.game->GetLives(), 2);
             EXPECT_EQ(Shown("txtTime"), "0") << "never shown below 0";
         }},
        {"nine questions: five fish, one more every 0.5 s up to eight", {9},
         [](PlayTest& t) {
             ASSERT_EQ(t.game->GetSwimming().size(), 5u);
             EXPECT_EQ(t.game->GetPoolSize(), 4u);
             EXPECT_NE(t.Fish(t.Right()), nullptr) << "the fish of the sum asked swims first";
             // Growth stops at eight, so the fourth half second adds nothing and one of the nine
             // questions stays in the pool.
             for (size_t swimming : {6u, 7u, 8u, 8u}) {
                 t.Seconds(0.5f);
                 EXPECT_EQ(t.game->GetSwimming().size(), swimming);
             }
             EXPECT_EQ(t.game->GetPoolSize(), 1u);
             EXPECT_LT(t.game->GetSwimming()[5]->GetBodyPosition().x, 0) << "a new fish comes from the left";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(Game(c.levels));
        ASSERT_EQ(game->GetState(), RozOdorGameScene::kRunning);
        c.play(*this);
        game->ClearDelegate();
        game->release();
        game = nullptr;
        // An empty scene takes the old one's place, and the passes let that change happen before
        // the next case seeds the randoms and starts over.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        Passes(2);
    }
}

// The same game scores 1450 both times and only the holder's score changes: 1450 is a tie and
// loses, 1449 is beaten by one point.
TEST_F(PlayTest, ATieLosesAndTheResultScreenShowsBothSides) {
    struct Case {
        int holderScore;
        int success;
        const char* title;
    };
    // One sum answered at 10 s: 50 + 3 × 300 + 50 × 10.
    for (const Case& c : {Case{1450, 0, "挑战失败"}, Case{1449, 1, "挑战成功"}}) {
        side.challenge = Challenge(2, "10002", c.holderScore);
        Start(Game({1}));
        Seconds(10);
        Tap(Right());
        EXPECT_EQ(game->GetScore(), 1450);
        EXPECT_EQ(game->GetResult(), c.success);
        EXPECT_NE(engine::testing::findNode(std::string("text:") + c.title), nullptr) << c.holderScore;
        EXPECT_EQ(Shown("my/Text_2"), "1450");
        EXPECT_EQ(Shown("leizhu/Text_2"), std::to_string(c.holderScore));
        Settle();
        ASSERT_FALSE(Uploads().empty());
        // With a challenge the parts begin GameId, Chuserid, userid, grade, which puts success at
        // index 4.
        EXPECT_EQ(Uploads().back().parts[4], std::make_pair(std::string("success"), std::to_string(c.success)));
        game->ClearDelegate();
        game->release();
        game = nullptr;
    }
}

TEST_F(PlayTest, TheUploadsPartsInOrderWithAndWithoutAChallenge) {
    using Parts = std::vector<std::pair<std::string, std::string>>;
    for (bool withChallenge : {true, false}) {
        side.challenge = withChallenge ? Challenge(2, "10002", 800) : nullptr;
        // Requests pile up over both rounds, so the check is for one more than before, not for a
        // fixed number.
        const size_t before = Uploads().size();
        Start(Game({3}));
        Seconds(5);
        Tap(Right());
        Tap(Wrong());
        Seconds(1.0f);
        Tap(Right());
        ASSERT_EQ(game->GetState(), RozOdorGameScene::kOver);
        Settle();
        ASSERT_EQ(Uploads().size(), before + 1);
        // 50 − 50 + 50, then 3 lives and 55 − 15 − 1 s left.
        const Parts tail = {{"userid", "10001"}, {"grade", "2"}, {"success", "1"},
                            {"score", "1340"}, {"money", "0"}, {"Time", "21"}};
        // The challenge puts two parts in front and leaves the rest unchanged. In that rest the
        // score is 50 + 3 × 300 + 39 × 10 = 1340, and Time is 60 − 39 = 21, so the 15 s penalty
        // counts as time used.
        Parts expected = withChallenge ? Parts{{"GameId", "2"}, {"Chuserid", "10002"}} : Parts{};
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(Uploads().back().parts, expected) << withChallenge;
        game->ClearDelegate();
        game->release();
        game = nullptr;
    }
}

TEST_F(PlayTest, ARestartKeepsTheWrongAnswers) {
    Start(Game({3}));
    Tap(Wrong());
    Seconds(1.0f);
    Tap(Wrong());
    Seconds(1.0f);
    Tap(Right());
    ASSERT_EQ(game->GetState(), RozOdorGameScene::kOver);
    ASSERT_EQ(game->GetWrongList().size(), 2u);
    ASSERT_TRUE(engine::testing::tap("Button_7"));
    // Far less than the three seconds the versus screen takes, so the running state below shows
    // that a restart goes straight into the game.
    Passes(2);
    EXPECT_EQ(game->GetState(), RozOdorGameScene::kRunning);
    EXPECT_EQ(game->GetScore(), 0);
    EXPECT_EQ(Shown("txtScore"), "0");
    EXPECT_EQ(Shown("txtLevel"), "1");
    EXPECT_EQ(game->GetLives(), 3);
    EXPECT_EQ(game->GetSwimming().size(), 3u) << "the same sums again";
    EXPECT_TRUE(HeartShown(0) && HeartShown(1) && HeartShown(2));
    Tap(Wrong());
    // Score, lives and level were reset, but the two earlier entries are still there and this one
    // is added to them.
    EXPECT_EQ(game->GetWrongList().size(), 3u);
}

TEST_F(PlayTest, TapsAndTheClockCountOnlyWhileRunning) {
    Vesk::SeedRandomEngines(7);
    service->Answer(kQuestionsCmd, Game({3}));
    game = RozOdorGameScene::CreateScene(&side);
    game->retain();
    engine::Director::getInstance()->replaceScene(game);
    // Less than the versus screen's minimum, so the game must still be idle even if the reply has
    // already come.
    Seconds(2.0f);
    EXPECT_EQ(game->GetState(), RozOdorGameScene::kIdle) << "behind the versus screen";
    ToTheGame();
    ASSERT_EQ(game->GetState(), RozOdorGameScene::kRunning);
    EXPECT_EQ(game->GetTimeLeft(), 60);

    ASSERT_TRUE(engine::testing::tap("btnBack"));
    ASSERT_EQ(host::EngineJavaHelper::Shown().size(), 1u);
    EXPECT_EQ(host::EngineJavaHelper::Shown()[0].message, RozOdorGameScene::kBackMessage);
    EXPECT_EQ(game->GetState(), RozOdorGameScene::kPaused);
    const std::string right = Right();
    Tap(right);
    Seconds(5);
    EXPECT_EQ(game->GetScore(), 0) << "no tap counts behind the dialog";
    EXPECT_EQ(game->GetTimeLeft(), 60) << "nor does the clock run";
    // Cancelling resumes the game where it stood: the 5 s behind the dialog are not made up for,
    // and one more second takes the clock from 60 to 59.
    ASSERT_TRUE(host::EngineJavaHelper::Click(1));  // 取消
    Passes(1);
    EXPECT_EQ(game->GetState(), RozOdorGameScene::kRunning);
    Seconds(1.0f);
    EXPECT_EQ(game->GetTimeLeft(), 59);
    EXPECT_EQ(side.backs, 0);

    ASSERT_TRUE(engine::testing::tap("btnBack"));
    ASSERT_TRUE(host::EngineJavaHelper::Click(0));  // 确定
    Passes(1);
    EXPECT_EQ(side.backs, 1);
}

TEST_F(PlayTest, TheRightAnswerMovesOntoAFishAtTheLeftEdge) {
    Start(Game({9}));
    // Answer until the sum asked has its fish in the pool.
    for (int i = 0; i < 8 && Fish(Right()); ++i) {
        Tap(Right());
    }
    const std::string right = Right();
    ASSERT_EQ(Fish(right), nullptr) << "no sum left whose fish waits in the pool";
    ASSERT_GT(game->GetPoolSize(), 0u);
    RozOdorGameItem* edge = game->GetSwimming().front();
    const std::string before = edge->GetAnswer();
    edge->SetVelocity(0.1f);
    // Puts the fish just inside the left edge with a low speed, so that the next pass still finds
    // it there.
    edge->SetBodyPosition(engine::Vec2(1.0f, edge->GetBodyPosition().y));
    Passes(1);
    EXPECT_EQ(edge->GetAnswer(), right);
    // The answer is kept in the item and also drawn on its label; both have to change, or the
    // player would see one number and be judged by another.
    auto* label = dynamic_cast<engine::ui::Text*>(edge->GetBody()->findChildByName("Text_1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), right);
    EXPECT_NE(before, right);
}

TEST_F(PlayTest, ARefusalEndsTheGameAtOnceAndAnEmptyReplyGoesBack) {
    Start(EventService::Envelope(0, "没有题目"));
    EXPECT_EQ(game->GetState(), RozOdorGameScene::kOver);
    EXPECT_EQ(game->GetScore(), 0);
    EXPECT_NE(engine::testing::findNode("text:挑战失败"), nullptr);
    Settle();
    // A refused game is still uploaded, as a finished game with score 0.
    EXPECT_EQ(Uploads().size(), 1u);
    game->ClearDelegate();
    game->release();
    game = nullptr;

    engine::testing::clearMessageBoxes();
    // Comes last because it raises the count of backs, which would cut short the wait of a later
    // Start.
    Start("");
    EXPECT_EQ(side.backs, 1);
    ASSERT_EQ(engine::testing::messageBoxes().size(), 1u);
    EXPECT_EQ(engine::testing::messageBoxes()[0].title, "出错了");
    EXPECT_EQ(engine::testing::messageBoxes()[0].text, "请求列表失败，请重试");
}

// ---- the versus screen on its own

struct VersusSide : rozodor::LoadingUI::IDelegate {
    void OnLoadingDone(const std::string& text) override {
        done.push_back(text);
        // The time is taken inside the callback, so the tests can check the moment of the handover
        // and not just that it came.
        at.push_back(static_cast<float>(engine::Clock::get().now()));
    }
    std::string GetMyUserName() override { return "测试同学"; }
    std::string GetMyAvatarUrl() override { return "http://pic.test/10001.png"; }
    Strings done;
    std::vector<float> at;
};

class VersusTest : public PlayTest {
protected:
    rozodor::LoadingUI* Show() {
        // Taken just before the screen is created; Since and the limits in the cases count from
        // here.
        start = static_cast<float>(engine::Clock::get().now());
        rozodor::LoadingUI* ui = rozodor::LoadingUI::create(&versus, Challenge(2, "10002", 800));
        scene->addChild(ui);
        return ui;
    }
    float Since() const { return static_cast<float>(engine::Clock::get().now()) - start; }
    VersusSide versus;
    float start = 0;
};

TEST_F(VersusTest, TheVersusScreenShowsAtLeastThreeSeconds) {
    struct Case {
        const char* what;
        float replyAt;  // < 0: the request fails
        float doneFrom, doneBy;
        const char* text;
    };
    const Case cases[] = {
        {"a reply at 1 s waits for the first update after 3.3 s", 1.0f, 3.3f, 3.45f, "{\"ResultCode\":1}"},
        {"a reply at 5 s is handed over at once", 5.0f, 5.0f, 5.0f, "{\"ResultCode\":1}"},
        {"a failure gives an empty text after 3 s", -1.0f, 3.3f, 3.45f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the contents in place. The screen is given the address of this member, so the
        // object itself has to stay.
        versus = VersusSide();
        if (c.replyAt < 0) {
            service->AlwaysAnswer("NoSuchCommand", "");  // the questions' command answers 404 three times
        }
        rozodor::LoadingUI* ui = Show();
        // The screen leaves its parent once it is done, and the checks after that still read it.
        ui->retain();
        if (c.replyAt >= 0) {
            // The reply comes when the case says.
            HttpRequestUtil::Instance()->RemoveCallback(ui);
            Seconds(c.replyAt);
            const std::vector<char> body(c.text, c.text + std::string(c.text).size());
            ui->OnGotData(&body);
        }
        while (versus.done.empty() && Since() < 6.0f) {
            Passes(1);
        }
        ASSERT_EQ(versus.done.size(), 1u);
        EXPECT_EQ(versus.done[0], c.text);
        // The small tolerance absorbs float rounding. For the reply at 5 s both limits are 5.0,
        // which means the handover happens inside OnGotData and not in a later update.
        EXPECT_GE(versus.at[0] - start + 1e-3f, c.doneFrom);
        EXPECT_LE(versus.at[0] - start, c.doneBy + 1e-3f);
        EXPECT_TRUE(ui->IsDone());
        EXPECT_EQ(ui->getParent(), nullptr);
        Seconds(1.0f);
        EXPECT_EQ(versus.done.size(), 1u) << "told once";
        ui->release();
    }
    const std::vector<EventService::Request> asked = Asked(kQuestionsCmd);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].parts, (std::vector<std::pair<std::string, std::string>>{{"GameId", "2"}}));
}

TEST_F(VersusTest, TheBarFollowsTheTimeAndBothPicturesAreShown) {
    rozodor::LoadingUI* ui = Show();
    HttpRequestUtil::Instance()->RemoveCallback(ui);
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(engine::testing::findNode("LoadingBar_1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 0);
    Seconds(1.5f);
    // The bar is full at 3 s, so 1.5 s gives about 50. The second check allows 4 points, or 0.12
    // s, for the passes around the start.
    EXPECT_NEAR(bar->getPercent(), ui->GetElapsed() / 3 * 100, 0.01);
    EXPECT_NEAR(bar->getPercent(), 50, 4);
    for (const char* holder : {"FileNode_8/Node_1", "FileNode_7/Node_1"}) {
        engine::Node* place = engine::testing::findNode(holder);
        ASSERT_NE(place, nullptr) << holder;
        EXPECT_EQ(place->getChildrenCount(), 1u) << holder;
    }
}

TEST_F(VersusTest, AModuleSwitchWhileTheVersusScreenWaitsReachesNothingFreed) {
    for (bool replied : {false, true}) {
        service->Answer(kQuestionsCmd, Game({3}));
        game = RozOdorGameScene::CreateScene(&side);
        engine::Director::getInstance()->replaceScene(game);
        // The test took no reference of its own, so the director's is the one that keeps the
        // scene. Clearing the pointer keeps TearDown from touching a scene that may be gone.
        game = nullptr;
        Passes(replied ? 30 : 1);
        // Another module's scene replaces it while the reply is on its way or waits for the three seconds.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        // Long enough for the three seconds to run out, so a late reply or update that still
        // reached the delegate would show up as a back.
        Seconds(4.0f);
        EXPECT_EQ(side.backs, 0);
    }
}

}  // namespace
