// The magic-cube stages: their scene commands byte by byte against a recording view, leaving the quiz, the
// walk into an answer area, the exam texts, and the animated stage's hand-over from the loading scene.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <functional>
#include <set>

#include "MagicCubeStageKit.h"
#include "engine/base/Director.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

namespace {

using namespace cubetest;
using stagetest::Floats;
using stagetest::Ints;
using stagetest::kLocalUser;
using stagetest::Sent;

// These tests run the quiz, grade and animated stages against recording views and check which
// calls, packets and state changes each message causes. Open builds a stage, brings it to the
// point where it has a view and delivers the player list; after that the tests feed message bodies
// in through the parent. What goes out is read back from the view's log, the parent's log and the
// owner's sent packets. The scene makers and the corrected clock are static, so SetUp and TearDown
// restore them around each test.
constexpr uint32_t kSceneCmd = 0x145A0D;
// The two bodies only have to differ: SetUp gives the local player kBoyBody, tests change it to
// kChangedBody, and leaving the quiz must bring kBoyBody back.
constexpr int kChangedBody = 10610003;
constexpr int kBoyBody = 10600127;

// Copies the written bytes with an explicit length, because a body may contain zero bytes that
// would cut a C string short. The copy is made while the buffer still exists.
std::string Body(const std::function<void(CUtlBuffer&)>& write) {
    CUtlBuffer b;
    write(b);
    return std::string(reinterpret_cast<const char*>(b.Base()), static_cast<size_t>(b.TellPut()));
}

// Selects the stage class in Open. The grade stage is opened with id 100009, yet its configuration
// row is 100007.
enum class Kind { Quiz, Grade, Animated };

// Fixture that owns one stage at a time, together with the helpers that open it and read back what
// it did.
class CubeStageTest : public stagetest::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        actor->GetPlayer()->GetAvatar()->SetBodyItemId(kBoyBody);
        // A clock correction left by an earlier test would shift the times compared here.
        TimeUtil::ClearBenchmark();
    }
    // The stage is shut down while the parent and the actor of the base fixture still exist, so
    // the base goes last. The makers are cleared because a test's lambdas may hold references to
    // its local variables, which are gone by now.
    void TearDown() override {
        if (stage) stage->OnShutdown();
        stage = nullptr;
        magiccube::MagicCubeStageNew::SetEnterAnimMaker(nullptr);
        magiccube::MagicCubeStageNew::SetSceneMaker(nullptr);
        TimeUtil::ClearBenchmark();
        SpineTest::TearDown();
    }
    // A stage of the kind with its recording view, entered, with the players of the list in it.
    void Open(Kind kind, const std::vector<int>& others = {}) {
        switch (kind) {
            case Kind::Quiz:
                stage = new ViewedStage<MagicCubeStage>(&parent, MagicCubeStage::kSceneId);
                break;
            case Kind::Grade:
                stage = new ViewedStage<MagicCubeGradeStage>(&parent, 100009);
                break;
            case Kind::Animated:
                // The animated stage gets its view from this maker, so the maker must be set
                // before the stage reaches that point. The view is handed back through the out
                // parameter as well as being a child of the returned scene.
                magiccube::MagicCubeStageNew::SetSceneMaker(
                    [](magiccube::MagicCubeSceneNew::IDelegate* delegate, magiccube::MagicCubeSceneNew** view) {
                        RecordingNewView* made = RecordingNewView::create();
                        engine::Scene* scene = engine::Scene::create();
                        scene->addChild(made);
                        made->SetCubeDelegate(delegate);
                        *view = made;
                        return scene;
                    });
                stage = new magiccube::MagicCubeStageNew(&parent, magiccube::MagicCubeStageNew::kSceneId);
                break;
        }
        stage->OnInit();
        // The animated stage makes no view and sends no enter request until its animation is over,
        // so the end of the animation is reported here by hand.
        if (kind == Kind::Animated) {
            static_cast<magiccube::MagicCubeStageNew*>(static_cast<BasicStage*>(stage))->OnEnterAnimPlayDone();
        }
        parent.Deliver(0x145A02, 1, Body([](CUtlBuffer& b) {
                           b.PutInt(200);
                           b.PutInt(200);
                           b.PutUTF("rd");
                       }));
        CUtlBuffer list;
        for (int id : others) {
            stagetest::PlayerRecord record;
            record.userId = id;
            record.name = "p" + std::to_string(id);
            record.body = kBoyBody;
            record.x = 100;
            record.y = 100;
            record.Write(list);
        }
        // The number of players travels in the sub-command field, not in the body. With no others,
        // an empty list with count 0 is still delivered.
        parent.Deliver(0x145A8D, static_cast<uint32_t>(others.size()),
                       std::string(reinterpret_cast<const char*>(list.Base()), static_cast<size_t>(list.TellPut())));
    }
    // The two recording views are separate classes, so each is tried in turn. A stage without a
    // view yields the shared empty list, which callers should only read.
    Calls& ViewLog() {
        static Calls none;
        if (auto* v = dynamic_cast<RecordingView*>(stage->GetSceneView())) return v->log;
        if (auto* v = dynamic_cast<RecordingNewView*>(stage->GetSceneView())) return v->log;
        return none;
    }
    // Null for a stage that is not a MagicCubeStage. The conversion to BasicStage* takes the raw
    // pointer out of the smart pointer, as dynamic_cast needs one.
    MagicCubeStage* Cube() { return dynamic_cast<MagicCubeStage*>(static_cast<BasicStage*>(stage)); }
    // Picks the walk requests out of everything sent. They are copied, so clearing owner.sent
    // afterwards does not touch the result.
    std::vector<Sent> Moves() const {
        std::vector<Sent> out;
        for (const Sent& s : owner.sent) {
            if (s.opcode == 0x125A04) out.push_back(s);
        }
        return out;
    }

    // Tests that open several stages set this to null after OnShutdown, so TearDown does not shut
    // the same stage down twice.
    NiPointer<BasicStage> stage;
};

// Writes one question: n is the count, followed by the ids 1 to n, the time t, the text "Q" and
// the answers "a", "b" and so on. With n = -1 both loops are skipped, which leaves a body whose
// only fault is the negative count.
std::string Question(int n, int t = 1700000012) {
    return Body([n, t](CUtlBuffer& b) {
        b.PutInt(7);           // serial
        b.PutInt(1700000010);  // end time
        b.PutInt(2);           // index
        b.PutInt(3);           // total
        b.PutInt(n);
        for (int i = 0; i < n; ++i) b.PutInt(i + 1);
        b.PutInt(t);
        b.PutUTF("Q");
        for (int i = 0; i < n; ++i) b.PutUTF(std::string(1, static_cast<char>('a' + i)));
    });
}

// Each inner list holds pairs and is written as its number of pairs, then its values. {{10001,
// 80}, {}} becomes 1, 10001, 80, 0. An inner list needs an even length, or the count would not
// match the values.
std::string Pairs(std::initializer_list<std::initializer_list<int>> lists) {
    return Body([lists](CUtlBuffer& b) {
        for (const auto& list : lists) {
            b.PutInt(static_cast<int>(list.size() / 2));
            for (int v : list) b.PutInt(v);
        }
    });
}

// Each row opens a new stage, delivers one command and compares the complete log, so Open itself
// must cause no recorded call. An empty list means that the command may not reach the view at all.
TEST_F(CubeStageTest, EachSubCommandReachesTheViewAsItsCall) {
    struct Case {
        const char* what;
        Kind kind;
        uint32_t sub;
        std::string body;
        Calls view;
    };
    // A result line reads place:id:score+bonus, and a bonus goes to the first line with its id:
    // with 10001 listed twice, the 9 is added to the 80 and the 70 keeps +0. Counts are checked
    // against the bytes left, and one bad count drops the whole message: three bonus pairs
    // announced with one present also lose the valid score. Exam lists and gold never reach the
    // view of a stage that has no use for them.
    const Case cases[] = {
        {"question, no answers", Kind::Quiz, 0, Question(0), {"question 7 2/3 end 1700000010 [||Q]"}},
        {"question, one answer", Kind::Quiz, 0, Question(1), {"question 7 2/3 end 1700000010 [||Q|a]"}},
        {"question, four answers", Kind::Grade, 0, Question(4), {"question 7 2/3 end 1700000010 [||Q|a|b|c|d]"}},
        {"question, empty body reads zeros", Kind::Quiz, 0, "", {"question 0 0/0 end 0 [||]"}},
        {"question, count below 0", Kind::Quiz, 0, Question(-1), {}},
        {"question, count beyond the body", Kind::Quiz, 0, Ints({7, 1, 1, 3, 1000, 1, 2}), {}},
        {"like", Kind::Quiz, 1, Ints({3}), {"zan 3"}},
        {"nothing", Kind::Quiz, 2, Ints({1, 2}), {}},
        {"results, bonus to the second, an unknown id ignored", Kind::Quiz, 3,
         Pairs({{10001, 80, 10008, 90}, {10008, 5, 4242, 7}}), {"results 0:10001:80+0 1:10008:90+5"}},
        {"results, a bonus goes to the first line of its id", Kind::Grade, 3,
         Pairs({{10001, 80, 10001, 70}, {10001, 9}}), {"results 0:10001:80+9 1:10001:70+0"}},
        {"results, no bonus pairs", Kind::Animated, 3, Pairs({{10001, 80}, {}}), {"results 0:10001:80+0"}},
        {"results, count below 0", Kind::Quiz, 3, Ints({-1}), {}},
        {"results, bonus count beyond the body", Kind::Quiz, 3, Ints({1, 10001, 80, 3, 10001, 5}), {}},
        {"countdown", Kind::Quiz, 6, Ints({1700000100, 0}), {"countdown 1700000100"}},
        {"exam list on the quiz stage", Kind::Quiz, 5, Ints({0}), {}},
        {"exam list on the animated stage", Kind::Animated, 5, Ints({0}), {}},
        {"gold on the animated stage", Kind::Animated, 4002, Ints({25}), {"gold 25"}},
        {"gold elsewhere", Kind::Quiz, 4002, Ints({25}), {}},
        {"unknown", Kind::Grade, 77, Ints({1}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.kind);
        parent.Deliver(kSceneCmd, c.sub, c.body);
        EXPECT_EQ(ViewLog(), c.view);
        stage->OnShutdown();
        stage = nullptr;
    }
}

// The second integer is the server's time, and 0 means there is none, so the clock stays as it
// was. The start time and the view's call come from the first integer either way.
TEST_F(CubeStageTest, TheCountdownCorrectsTheClockOnlyWithABenchmark) {
    Open(Kind::Quiz);
    const long device = TimeUtil::GetUnixTime();
    parent.Deliver(kSceneCmd, 6, Ints({1700000100, 0}));
    EXPECT_EQ(TimeUtil::GetUnixTime(), device);
    EXPECT_EQ(Cube()->GetStartTime(), 1700000100);
    parent.Deliver(kSceneCmd, 6, Ints({1700000200, 1800000000}));
    EXPECT_EQ(TimeUtil::GetUnixTime(), 1800000000);
    EXPECT_EQ(ViewLog(), (Calls{"countdown 1700000100", "countdown 1700000200"}));
}

// The unknown id 4242 stands between two known ones, so it must be skipped without ending the
// list: the local player after it still changes.
TEST_F(CubeStageTest, AvatarChangesReachOnlyThePlayersInTheStage) {
    Open(Kind::Quiz, {10008, 10009});
    parent.Deliver(kSceneCmd, 20000, Pairs({{10008, kChangedBody, 4242, kChangedBody, kLocalUser, kChangedBody}}));
    PlayerManager& players = stage->GetPlayerManager();
    EXPECT_EQ(players.GetPlayer(10008)->GetShownBodyId(), kChangedBody);
    EXPECT_EQ(players.GetPlayer(10009)->GetShownBodyId(), kBoyBody);
    EXPECT_EQ(actor->GetPlayer()->GetShownBodyId(), kChangedBody);
    // A count the body cannot hold changes nothing.
    parent.Deliver(kSceneCmd, 20000, Ints({3, 10009, kChangedBody}));
    EXPECT_EQ(players.GetPlayer(10009)->GetShownBodyId(), kBoyBody);
}

// The body is changed first, so that turning it back can be seen. After exitMagicCube the stage
// stays alive until the parent moves on, and in that time neither a question nor a like may reach
// the view.
TEST_F(CubeStageTest, LeavingTheQuizTurnsBackTheBodyAsksToLeaveAndBlocksLaterCommands) {
    for (Kind kind : {Kind::Quiz, Kind::Grade, Kind::Animated}) {
        parent.log.clear();
        Open(kind);
        actor->GetPlayer()->ChangeAvatar(kChangedBody);
        Cube()->exitMagicCube();
        EXPECT_EQ(actor->GetPlayer()->GetShownBodyId(), kBoyBody);
        EXPECT_EQ(parent.log.back(), "cmd MapTransmission 0");
        EXPECT_TRUE(stage->IsSceneCmdBlocked());
        parent.Deliver(kSceneCmd, 0, Question(4));
        parent.Deliver(kSceneCmd, 1, Ints({2}));
        EXPECT_TRUE(ViewLog().empty());
        stage->OnShutdown();
        stage = nullptr;
    }
}

// The target keeps a quarter of the side away from each edge: for x from 100 to 300 that is 50,
// giving 150 to 250. With the corners swapped the side is -200 and the quarter -50, so the same
// range comes out. Over 3000 seeds for 101 whole values, both ends are expected to turn up.
TEST_F(CubeStageTest, TheAnswerTargetIsInTheMiddleHalfOfItsAreaEitherWayRound) {
    for (const char* area : {"100,200,300,400", "300,400,100,200", "300,200,100,400"}) {
        SCOPED_TRACE(area);
        std::set<int> xs;
        std::set<int> ys;
        for (uint32_t seed = 1; seed <= 3000; ++seed) {
            Vesk::SeedRandomEngines(seed);
            int x = 0;
            int y = 0;
            ASSERT_TRUE(magiccube::AnswerTarget(area, &x, &y));
            xs.insert(x);
            ys.insert(y);
        }
        EXPECT_EQ(*xs.begin(), 150);
        EXPECT_EQ(*xs.rbegin(), 250);
        EXPECT_EQ(*ys.begin(), 250);
        EXPECT_EQ(*ys.rbegin(), 350);
    }
    int x = -1;
    int y = -1;
    // Anything but four numbers separated by commas is refused, and the caller's x must keep its
    // -1.
    for (const char* bad : {"100,200,300", "100,200,300,400,500", "", "100;200;300;400"}) {
        EXPECT_FALSE(magiccube::AnswerTarget(bad, &x, &y)) << bad;
    }
    EXPECT_EQ(x, -1);
    // Single precision, truncated toward zero: a quarter of 101 is 25.25.
    Vesk::SeedRandomEngines(1);
    std::set<int> narrow;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        Vesk::SeedRandomEngines(seed);
        ASSERT_TRUE(magiccube::AnswerTarget("0,0,101,4", &x, &y));
        narrow.insert(x);
    }
    EXPECT_EQ(*narrow.begin(), 25);
    // The upper end is 101 less 25.25, that is 75.75; truncation gives 75 where rounding would
    // give 76.
    EXPECT_EQ(*narrow.rbegin(), 75);
}

// Answers 1 to 4 stand for rect_a to rect_d of the stage's row. Other numbers, here 0, 5 and -1,
// send no walk at all.
TEST_F(CubeStageTest, AnAnswerWalksTheChildIntoItsAreaOfTheStagesRow) {
    struct Case {
        Kind kind;
        int row;
        int answer;
        const char* attribute;
    };
    const Case cases[] = {
        {Kind::Quiz, 100013, 2, "rect_b"},
        {Kind::Grade, 100007, 4, "rect_d"},
        {Kind::Animated, 100015, 1, "rect_a"},
    };
    for (const Case& c : cases) {
        Open(c.kind);
        const tinyxml2::XMLElement* row = Cube()->GetBaseConfig();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IntAttribute("sid"), c.row);
        const std::vector<std::string> area = Vesk::explode(",", row->Attribute(c.attribute));
        ASSERT_EQ(area.size(), 4u);
        // Drops whatever opening the stage sent, so only the walk caused by the answer is counted.
        owner.sent.clear();
        Cube()->OnOptionSelected(c.answer);
        const std::vector<Sent> moves = Moves();
        ASSERT_EQ(moves.size(), 1u) << c.row;
        float to[2];
        // The target lies behind the first eight bytes of the body as two floats. They are copied
        // out, since a position inside a string need not be aligned for a float.
        std::memcpy(to, moves[0].body.data() + 8, sizeof to);
        EXPECT_GE(to[0], std::stof(area[0])) << c.row;
        EXPECT_LE(to[0], std::stof(area[2])) << c.row;
        EXPECT_GE(to[1], std::stof(area[1])) << c.row;
        EXPECT_LE(to[1], std::stof(area[3])) << c.row;
        owner.sent.clear();
        for (int none : {0, 5, -1}) Cube()->OnOptionSelected(none);
        EXPECT_TRUE(Moves().empty());
        stage->OnShutdown();
        stage = nullptr;
    }
}

// A stage whose row is the test's own.
class RowStage : public ViewedStage<MagicCubeStage> {
public:
    // The row is parsed once here and belongs to the stage, so the element returned by
    // GetBaseConfig is valid as long as the stage lives.
    RowStage(GameState::IDelegate* parent, const char* rowXml) : ViewedStage(parent, MagicCubeStage::kSceneId) {
        m_doc.Parse(rowXml);
    }
    // Null when the text holds no row element, which is how the test with the empty text gets a
    // stage without a row.
    const tinyxml2::XMLElement* GetBaseConfig() override { return m_doc.FirstChildElement("row"); }

private:
    tinyxml2::XMLDocument m_doc;
};

// Answer 2 needs rect_b. The rows give it three numbers, five numbers, only a rect_a beside it, or
// no row at all, and each time the child must stay where it is.
TEST_F(CubeStageTest, AMalformedAreaOrNoRowMovesNothing) {
    for (const char* row : {R"(<row sid="100013" rect_b="100,200,300"/>)", R"(<row sid="100013" rect_b="1,2,3,4,5"/>)",
                            R"(<row sid="100013" rect_a="100,200,300,400"/>)", ""}) {
        SCOPED_TRACE(row);
        stage = new RowStage(&parent, row);
        stage->OnInit();
        owner.sent.clear();
        Cube()->OnOptionSelected(2);
        EXPECT_TRUE(Moves().empty());
        stage->OnShutdown();
        stage = nullptr;
    }
}

// The quiz stage takes its texts from the table, the grade stage from the list it was sent. The
// result is ordered sound, picture, question, answers, although the message has the picture before
// the sound. Answer numbers start at 1 and those past the end are left out: of 2, 7 and 4, exam
// 502 with its three answers gives only "y".
TEST_F(CubeStageTest, TheExamTextsComeFromTheTableOrTheGradesList) {
    Open(Kind::Quiz);
    CUtlVector<int> numbers;
    for (int k : {2, 7, 4}) numbers.AddToTail(k);
    CUtlVector<std::string> texts;
    Cube()->GetQuestionAndAnswer(1, numbers, texts);
    EXPECT_EQ(TextsOf(texts), "||3 + 4 = ?|7|9");
    stage->OnShutdown();

    Open(Kind::Grade);
    parent.Deliver(kSceneCmd, 5, Body([](CUtlBuffer& b) {
                       b.PutInt(2);
                       for (int id : {501, 502}) {
                           b.PutInt(id);
                           b.PutInt(1);
                           b.PutUTF("pic" + std::to_string(id));
                           b.PutUTF("snd" + std::to_string(id));
                           b.PutUTF("q" + std::to_string(id));
                           b.PutInt(3);
                           for (const char* a : {"x", "y", "z"}) b.PutUTF(a);
                       }
                   }));
    auto* grade = dynamic_cast<MagicCubeGradeStage*>(static_cast<BasicStage*>(stage));
    ASSERT_EQ(grade->GetExamList().Count(), 2);
    // The list still holds the quiz stage's texts, so it is emptied before the second question is
    // asked for.
    texts.RemoveAll();
    grade->GetQuestionAndAnswer(502, numbers, texts);
    EXPECT_EQ(TextsOf(texts), "snd502|pic502|q502|y");
    // A second list replaces the first; a malformed one changes nothing.
    parent.Deliver(kSceneCmd, 5, Ints({0}));
    EXPECT_EQ(grade->GetExamList().Count(), 0);
    parent.Deliver(kSceneCmd, 5, Ints({5, 1}));
    EXPECT_EQ(grade->GetExamList().Count(), 0);
    // The exam list is only stored for later questions; receiving it makes no call on the view.
    EXPECT_TRUE(ViewLog().empty());
}

// Follows the hand-over step by step: OnInit only asks to wait for the loading animation,
// PlayEnterSceneAnim starts the enter animation, and only its end makes the view and sends the
// enter request.
TEST_F(CubeStageTest, TheAnimatedStageEntersOnlyAfterItsEnterAnimation) {
    Calls order;
    magiccube::MagicCubeEnterAnim::IDelegate* animDelegate = nullptr;
    magiccube::MagicCubeStageNew::SetEnterAnimMaker([&](magiccube::MagicCubeEnterAnim::IDelegate* delegate) {
        order.push_back("enter animation made");
        // Kept so that the test can end the animation itself, at the moment it chooses.
        animDelegate = delegate;
        engine::Node* node = engine::Node::create();
        node->setName("enter_anim_test");
        return node;
    });
    magiccube::MagicCubeStageNew::SetSceneMaker(
        [&](magiccube::MagicCubeSceneNew::IDelegate* delegate, magiccube::MagicCubeSceneNew** view) {
            // Notes how many packets had gone out when the view was made. "0 sent" shows that the
            // view exists before the enter request, so the answer finds a view to work on.
            order.push_back("view made, " + std::to_string(parent.sent.size()) + " sent");
            RecordingNewView* made = RecordingNewView::create();
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(made);
            made->SetCubeDelegate(delegate);
            *view = made;
            return scene;
        });
    // The enter animation is laid over the running scene, so a scene has to be running before the
    // stage receives its command.
    engine::Scene* loading = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(loading);
    engine::testing::runPasses(1);

    auto* animated = new magiccube::MagicCubeStageNew(&parent, magiccube::MagicCubeStageNew::kSceneId);
    stage = animated;
    stage->OnInit();
    EXPECT_EQ(parent.log, Calls{"cmd WaitForAnim1Done 0"});
    EXPECT_TRUE(parent.sent.empty()) << "no enter request yet";
    EXPECT_EQ(stage->GetSceneView(), nullptr);

    // Plays the part of the loading scene, which sends this command at the end of its round.
    stage->RunCmd("PlayEnterSceneAnim", 0);
    ASSERT_NE(animDelegate, nullptr);
    EXPECT_NE(loading->getChildByName("enter_anim_test"), nullptr) << "over the loading scene";
    EXPECT_TRUE(parent.sent.empty());

    animDelegate->OnEnterAnimPlayDone();
    EXPECT_EQ(order, (Calls{"enter animation made", "view made, 0 sent"}));
    ASSERT_EQ(parent.sent.size(), 1u);
    EXPECT_EQ(parent.sent[0].opcode, 0x125A02u);
    EXPECT_NE(stage->GetSceneView(), nullptr);

    // Other commands go up; leaving leaves the module.
    parent.log.clear();
    // The stage handles PlayEnterSceneAnim itself; a name it does not know goes to the parent with
    // its value unchanged.
    stage->RunCmd("Other", 3);
    animated->Exit();
    EXPECT_EQ(parent.log, (Calls{"cmd Other 3", "change Exit 0 0"}));
}

// Ids 100007 to 100012 give grade stages and 100013 the plain quiz, and all of them must pass as
// MagicCubeStage. The stages are only created, never initialised, so this checks the table alone.
TEST_F(CubeStageTest, TheStageTableMakesTheQuizGradeAndAnimatedStages) {
    for (int id = 100007; id <= 100013; ++id) {
        NiPointer<BasicStage> made = StageState::CreateStage(&parent, id);
        ASSERT_NE(made, nullptr) << id;
        EXPECT_EQ(dynamic_cast<MagicCubeGradeStage*>(static_cast<BasicStage*>(made)) != nullptr, id != 100013) << id;
        EXPECT_NE(dynamic_cast<MagicCubeStage*>(static_cast<BasicStage*>(made)), nullptr) << id;
    }
    NiPointer<BasicStage> animated = StageState::CreateStage(&parent, 100015);
    EXPECT_NE(dynamic_cast<magiccube::MagicCubeStageNew*>(static_cast<BasicStage*>(animated)), nullptr);
}

}  // namespace
