/*
 * Runs a stage from its enter request to its shutdown: server packets are delivered by opcode
 * through a recording parent, and the tests check what goes back out, what is logged and what the
 * view shows. Open builds and initialises the stage, which sends the enter request; Enter delivers
 * the reply and runs the scene that was handed over. Joins, NPC lists and touches come after that,
 * since the local player is not in the stage before an accepted reply. What the stage sends lands
 * in parent.sent, while the local player's walks land in owner.sent. TearDown shuts down a stage
 * that a test still holds.
 */
#include "stage/BasicStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StageSpineKit.h"
#include "StageTestKit.h"
#include "stage/Cursor.h"
#include "util/SoundConfigUtil.h"

namespace {

using stagetest::BigYardStage;
using stagetest::Floats;
using stagetest::Ints;
using stagetest::kLocalUser;
using stagetest::kYard;
using stagetest::RecordingHandler;
using stagetest::Sent;
using stagetest::TestStage;

constexpr int kBoyBody = 10600127;
// A reply has the request's opcode with 0x14 in place of 0x12: 0x125A02 is answered by 0x145A02
// and 0x125A08 by 0x145A08.
constexpr uint32_t kEnter = 0x125A02;
constexpr uint32_t kNpcRequest = 0x125A08;

// Body of the enter reply: two ints, then the facing, in the order the stage reads them. The
// string is built from pointer and length because small ints contain zero bytes, at which a plain
// C string would end.
std::string EnterBody(int x, int y, const std::string& facing) {
    CUtlBuffer b;
    b.PutInt(x);
    b.PutInt(y);
    b.PutUTF(facing);
    return std::string(reinterpret_cast<const char*>(b.Base()), static_cast<size_t>(b.TellPut()));
}

// Lets a test write records into a fresh buffer and gives back the bytes. The callback runs before
// the return, so lambdas that capture the caller's locals by reference are fine here.
std::string BodyOf(const std::function<void(CUtlBuffer&)>& write) {
    CUtlBuffer b;
    write(b);
    return std::string(reinterpret_cast<const char*>(b.Base()), static_cast<size_t>(b.TellPut()));
}

class BasicStageTest : public stagetest::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // Body and name are set before a stage is opened, so that the enter reply finds a figure
        // it can show and label.
        actor->GetPlayer()->GetAvatar()->SetBodyItemId(kBoyBody);
        actor->GetPlayer()->SetName("me");
    }
    void TearDown() override {
        // The stage shuts down before the base class takes down the actor and engine it works on.
        // Tests that drop their stage themselves set the pointer to null, which skips this.
        if (stage) stage->OnShutdown();
        stage = nullptr;
        SpineTest::TearDown();
    }
    // A stage on the scene, initialised; with a view, its scene runs once the enter reply arrived.
    void Open(int sceneId, bool withView) {
        stage = new TestStage(&parent, sceneId, withView, &log);
        stage->OnInit();
    }
    void OpenBigYard() {
        stage = new BigYardStage(&parent, stagetest::kBigYard, &log);
        stage->OnInit();
    }
    // The enter reply; a shown scene runs.
    void Enter(int x, int y, const std::string& facing = "rd") {
        // The 1 after the opcode means accepted; a 0 there is a refusal, whatever the body holds.
        parent.Deliver(0x145A02, 1, EnterBody(x, y, facing));
        // A stage opened without a view hands over no scene. The last entry is taken because a
        // test may open a second stage on the same parent.
        if (!parent.scenes.empty()) {
            engine::Director::getInstance()->runWithScene(static_cast<engine::Scene*>(parent.scenes.back()));
            engine::testing::runPasses(1);
        }
    }
    // A touch at a stage point of a view scrolled by (ox, oy).
    void TouchStage(int x, int y, float ox = 0, float oy = 0) {
        // Stage y counts down from the top and engine y up from the bottom, so y is turned over
        // before the scroll is added. With h 1280, y 600 and oy -320 the touch lands at 1280 - 600
        // - 320 = 360.
        const float h = stage->GetSceneView()->GetSceneSize().height;
        const engine::Vec2 at(x + ox, h - y + oy);
        engine::testing::touch(engine::EventTouch::Phase::Began, at);
        engine::testing::touch(engine::EventTouch::Phase::Ended, at);
        engine::testing::runPasses(1);
    }
    static stagetest::PlayerRecord Pupil(int userId, int x, int y) {
        stagetest::PlayerRecord r;
        r.userId = userId;
        r.name = "pupil " + std::to_string(userId);
        r.x = x;
        r.y = y;
        return r;
    }
    void Join(int userId, int x, int y) {
        // The record stands directly in the body, with no count before it, unlike the NPC list.
        const stagetest::PlayerRecord r = Pupil(userId, x, y);
        parent.Deliver(0x145A85, 0, BodyOf([&](CUtlBuffer& w) { r.Write(w); }));
    }
    // The NPC list with one NPC on the principal's body.
    void ListNpc(int npcId, int x, int y) {
        stagetest::NpcRecord npc;
        npc.id = npcId;
        npc.body = 10610001;
        npc.x = x;
        npc.y = y;
        npc.name = "校长爷爷";
        // Sub command 1 is the one the stage asks with after entering. The leading int is the
        // number of NPC records that follow.
        parent.Deliver(0x145A08, 1, BodyOf([&](CUtlBuffer& w) { w.PutInt(1); npc.Write(w); }));
    }
    // Null until an enter reply is accepted, and null again after shutdown.
    NiPointer<Player> Local() const { return stage->GetPlayerManager().GetPlayer(kLocalUser); }
    // The cursor is a singleton, so a visible state carries over from an earlier touch; hide it
    // first when a check depends on a new one.
    bool CursorShown() const { return Cursor::Instance()->GetNode() && Cursor::Instance()->GetNode()->isVisible(); }

    // Declared before the stage, which keeps a pointer to it: members are destroyed in reverse
    // order, so the log outlives the stage.
    std::vector<std::string> log;
    NiPointer<TestStage> stage;
};

// The stage is built by hand instead of with Open, because the recording handler must be in place
// before OnInit registers the opcodes. The NPC list's opcode, added last, is the one that does not
// appear among the removed.
TEST_F(BasicStageTest, RegistersElevenOpcodesInOrderAndRemovesTen) {
    stage = new TestStage(&parent, kYard, false, &log);
    NiPointer<RecordingHandler> handler = new RecordingHandler;
    stage->SetPacketHandler(handler);
    stage->OnInit();
    const std::vector<uint32_t> order = {0x145A02, 0x145A0C, 0x145A0D, 0x145A8D, 0x145A04, 0x145A05,
                                         0x145A06, 0x145A07, 0x145A85, 0x145A86, 0x145A08};
    EXPECT_EQ(handler->added, order);
    EXPECT_EQ(parent.sent, (std::vector<Sent>{{kEnter, 0, ""}}));
    stage->OnShutdown();
    EXPECT_EQ(handler->removed, std::vector<uint32_t>(order.begin(), order.end() - 1));
    EXPECT_EQ(parent.dispatcher.Count(), 0);
    // Already shut down above; without this TearDown would do it a second time.
    stage = nullptr;
}

TEST_F(BasicStageTest, StagePacketsReachTheirManagersAndBlockedSceneCommandsAreDropped) {
    Open(kYard, true);
    Enter(50, 250);
    const stagetest::PlayerRecord a = Pupil(20001, 60, 260);
    const stagetest::PlayerRecord b = Pupil(20002, 60, 260);
    // The number after the opcode is the count of records here, while for 0x145A86 it is the id of
    // the user who leaves. Two pupils and the local player make three.
    parent.Deliver(0x145A8D, 2, BodyOf([&](CUtlBuffer& w) { a.Write(w); b.Write(w); }));
    EXPECT_EQ(stage->GetPlayerManager().GetPlayerCount(), 3);
    parent.Deliver(0x145A86, 20002);
    EXPECT_EQ(stage->GetPlayerManager().GetPlayer(20002), nullptr);
    Join(20002, 60, 260);
    EXPECT_NE(stage->GetPlayerManager().GetPlayer(20002), nullptr);
    // A move carries the user id, then start and end as floats: from (60, 260) to (120, 270).
    parent.Deliver(0x145A04, 0, Ints({20001}) + Floats({60, 260, 120, 270}));
    EXPECT_EQ(stage->GetPlayerManager().GetPlayer(20001)->GetTargetX(), 120);
    // These opcodes are registered, but they must not act as moves: if this body were taken as
    // one, the target x would become 3 instead of staying 120.
    for (uint32_t opcode : {0x145A05u, 0x145A06u}) {
        parent.Deliver(opcode, 0, Ints({20001}) + Floats({1, 2, 3, 4}));
    }
    parent.Deliver(0x145A07, 0);
    EXPECT_EQ(stage->GetPlayerManager().GetPlayer(20001)->GetTargetX(), 120);
    // With the local player and the two pupils this NPC makes the four children counted in the
    // item layer.
    ListNpc(2001, 100, 200);
    ASSERT_EQ(stage->GetNpcManager().GetNpcs().Count(), 1);
    // Figures go into the item layer.
    EXPECT_EQ(stage->GetSceneView()->GetItemLayer()->getChildrenCount(), 4u);

    // A command that arrives while blocked is dropped, not queued: 8 does not turn up after the
    // block is lifted, so 7 is followed by 9.
    parent.Deliver(0x145A0D, 7, Ints({1}));
    stage->SetSceneCmdBlocked(true);
    parent.Deliver(0x145A0D, 8, Ints({1}));
    stage->SetSceneCmdBlocked(false);
    parent.Deliver(0x145A0D, 9);
    std::vector<std::string> commands;
    for (const std::string& line : log) {
        // A search limited to position 0 is a prefix test; the log is shared with other kinds of
        // lines.
        if (line.rfind("scene cmd", 0) == 0) commands.push_back(line);
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"scene cmd 7", "scene cmd 9"}));
}

TEST_F(BasicStageTest, TheEnterReplyPlacesTheLocalPlayerThenAsksForTheNpcs) {
    Open(kYard, true);
    actor->GetPlayer()->ChangeAvatar(kBoyBody + 1);  // a body the last stage showed
    // Delivered directly instead of through Enter, so the checks see what the reply alone does,
    // before the scene runs and the enter animation moves on.
    parent.Deliver(0x145A02, 1, EnterBody(120, 200, "lu"));
    EXPECT_EQ(parent.log, (std::vector<std::string>{"scene 0"}));
    ASSERT_EQ(parent.scenes.size(), 1u);
    EXPECT_EQ(stage->GetSceneView()->getParent(), parent.scenes[0]);
    NiPointer<Player> local = Local();
    // Compares pointers: the stage must use the actor's own player, not a second object with the
    // same id.
    ASSERT_EQ(local, actor->GetPlayer());
    EXPECT_EQ(local->GetX(), 120);
    EXPECT_EQ(local->GetY(), 200);
    EXPECT_EQ(local->GetAvatar()->GetFacing(), "lu");
    EXPECT_EQ(local->GetShownBodyId(), kBoyBody);
    engine::Node* body = local->GetAvatar()->GetCurrentBody()->GetNode();
    EXPECT_EQ(body->getParent(), stage->GetSceneView()->GetItemLayer());
    EXPECT_NE(body->getChildByName("EnterSceneAnim"), nullptr);
    EXPECT_EQ(actor->GetStage(), stage);
    EXPECT_EQ(parent.sent, (std::vector<Sent>{{kEnter, 0, ""}, {kNpcRequest, 1, ""}}));
}

TEST_F(BasicStageTest, ARefusedEnterLeavesTheStageEmptyAndOffersToAskAgain) {
    Open(kYard, true);
    // The body holds a valid place on purpose, to show that the refusal wins over it.
    parent.Deliver(0x145A02, 0, EnterBody(120, 200, "lu"));
    EXPECT_TRUE(parent.scenes.empty());
    EXPECT_EQ(stage->GetPlayerManager().GetPlayerCount(), 0);
    EXPECT_EQ(actor->GetStage(), nullptr);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].message, "请求进入场景失败");
    EXPECT_EQ(Dialogs()[0].first, "重试");
    // The first button sends the same enter request again. The stage stays registered after a
    // refusal, so the second reply still brings the player in.
    Press(0);
    EXPECT_EQ(parent.sent, (std::vector<Sent>{{kEnter, 0, ""}, {kEnter, 0, ""}}));
    parent.Deliver(0x145A02, 1, EnterBody(120, 200, "lu"));
    EXPECT_NE(Local(), nullptr);
    EXPECT_EQ(parent.sent.back(), (Sent{kNpcRequest, 1, ""}));
}

TEST_F(BasicStageTest, SceneChangesByTheScenesTypes) {
    struct Case {
        const char* name;
        int from, to, worldId;
        std::vector<std::string> parentLog;
        bool dialog;
    };
    // The outcome depends on both types. Within type 0 or type 2 the parent is asked for the scene
    // itself. From type 2 to type 0 it is asked for the world, with the scene as second number,
    // and a world id of 0 gives the dialog instead. Entering type 1 from type 0 gives the dialog
    // too. Type 1 to type 1 and type 0 to type 2 leave neither a log line nor a dialog.
    const std::vector<Case> cases = {
        {"type 0 to type 0", kYard, stagetest::kBare, 0, {"change EnterScene 900004 0"}, false},
        {"type 0 to a scene without a row (type 0)", kYard, 123, 5, {"change EnterScene 123 0"}, false},
        {"type 2 to type 2", stagetest::kOtherA, stagetest::kOtherB, 0, {"change EnterScene 900008 0"}, false},
        {"type 1 to type 1", stagetest::kManorA, stagetest::kManorB, 0, {}, false},
        {"into a manor", kYard, stagetest::kManorA, 5, {}, true},
        {"type 0 to type 2", kYard, stagetest::kOtherA, 5, {}, false},
        {"type 2 to type 0 with a world", stagetest::kOtherA, kYard, 5, {"change EnterWorld 5 900001"}, false},
        {"type 2 to type 0 without a world", stagetest::kOtherA, kYard, 0, {}, true},
    };
    // The table runs twice, since a server packet carrying the scene id and a direct call must end
    // the same way.
    for (bool byPacket : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byPacket ? " (packet)" : " (call)"));
            // The parent and the dialog list are shared by the cases, so both are emptied to make
            // the counts belong to one row.
            parent.log.clear();
            host::EngineJavaHelper::Clear();
            Game::Instance()->SetWorldId(c.worldId);
            NiPointer<TestStage> s = new TestStage(&parent, c.from, false, &log);
            s->OnInit();
            if (byPacket) {
                parent.Deliver(0x145A0C, static_cast<uint32_t>(c.to));
            } else {
                s->ChangeScene(c.to);
            }
            EXPECT_EQ(parent.log, c.parentLog);
            EXPECT_EQ(Dialogs().size(), c.dialog ? 1u : 0u);
            if (c.dialog) {
                EXPECT_EQ(Dialogs()[0].title, "错误");
                EXPECT_EQ(Dialogs()[0].message, "请求进入场景失败");
                Press(0);  // the world list
                EXPECT_EQ(parent.log, (std::vector<std::string>{"change EnterWorld 0 0"}));
            }
            // This stage is not the fixture's, so TearDown would not reach it. Left registered, it
            // would still be on the shared parent when the next case delivers its packet.
            s->OnShutdown();
        }
    }
    Game::Instance()->SetWorldId(0);
}

TEST_F(BasicStageTest, LeavingFromTheSceneChangeDialog) {
    Open(kYard, false);
    stage->ChangeScene(stagetest::kManorA);
    Press(1);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"cmd Exit 0"}));
}

// The offset is half the window minus the player's distance from the left or bottom edge, held
// between window size minus scene size and 0. For x 2200 that is 568 - 2200 = -1632, held at 1136
// - 2272 = -1136. For y 50 the distance is 1280 - 50 = 1230, and 320 - 1230 = -910 is held at
// -640. In a scene smaller than the window the lower bound is positive: x 900 in a width of 1000
// gives -332, raised to 136.
TEST(CameraOffset, KeepsThePlayerInViewWithinTheScene) {
    struct Case {
        const char* name;
        float W, H, w, h;
        int x, y, ox, oy;
    };
    const Case cases[] = {
        {"the scene is the window's size", 1136, 640, 1136, 640, 1000, 100, 0, 0},
        {"the middle of a large scene", 2272, 1280, 1136, 640, 1136, 640, -568, -320},
        {"near the left and bottom edges", 2272, 1280, 1136, 640, 100, 1200, 0, 0},
        {"at half a window from the left", 2272, 1280, 1136, 640, 568, 960, 0, 0},
        {"near the right and top edges", 2272, 1280, 1136, 640, 2200, 50, -1136, -640},
        {"only wider, high up", 2272, 600, 1136, 640, 1500, 100, -932, 40},
        {"only wider, low down", 2272, 600, 1136, 640, 1500, 500, -932, 0},
        {"only taller: the narrow scene keeps to the right", 1000, 1280, 1136, 640, 900, 640, 136, -320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 1 proves that an expected 0 was really written.
        int ox = 1, oy = 1;
        BasicStage::ComputeCameraOffset(c.W, c.H, c.w, c.h, c.x, c.y, &ox, &oy);
        EXPECT_EQ(ox, c.ox);
        EXPECT_EQ(oy, c.oy);
    }
}

TEST_F(BasicStageTest, TheCameraFollowsTheLocalPlayerOnly) {
    OpenBigYard();
    Enter(1136, 640);
    EXPECT_FLOAT_EQ(stage->GetSceneView()->GetRoot()->getPosition().x, -568);
    EXPECT_FLOAT_EQ(stage->GetSceneView()->GetRoot()->getPosition().y, -320);
    EXPECT_FLOAT_EQ(stage->GetSceneView()->GetUiLayer()->getPosition().x, 0);
    // If the view followed this pupil near the left and bottom edges, it would jump to 0; it has
    // to stay at -568.
    Join(20001, 100, 1200);
    ASSERT_NE(stage->GetPlayerManager().GetPlayer(20001), nullptr);
    EXPECT_FLOAT_EQ(stage->GetSceneView()->GetRoot()->getPosition().x, -568);

    // The small yard fits the window: it never scrolls.
    stage->OnShutdown();
    Open(kYard, true);
    Enter(390, 10);
    EXPECT_FLOAT_EQ(stage->GetSceneView()->GetRoot()->getPosition().x, 0);
    EXPECT_FLOAT_EQ(stage->GetSceneView()->GetRoot()->getPosition().y, 0);
}

TEST_F(BasicStageTest, TouchedGroundWalksTheLocalPlayerWhenAWayExists) {
    OpenBigYard();
    Enter(400, 600);  // left of the pond; the view is at (0, 0)
    // The scroll is read before the rows run. The first three rows leave the player at (400, 600),
    // so it still holds for the last touch.
    const float ox = stage->GetSceneView()->GetRoot()->getPosition().x;
    const float oy = stage->GetSceneView()->GetRoot()->getPosition().y;
    struct Case {
        const char* name;
        int x, y;
        bool sent, walks, cursor;
    };
    // The cursor follows the ground and the packet follows the way: the island can be stood on but
    // not reached, so it gets a cursor and no packet. A touch 3 pixels off in x and y is sent, yet
    // starts no walk. The row that walks must stay last, because the checks after the loop follow
    // that walk to its end.
    const Case cases[] = {
        {"unreachable island", 1100, 600, false, false, true},
        {"in the pond", 1000, 500, false, false, false},
        {"within 5 pixels", 403, 603, true, false, true},
        {"behind the pond", 1600, 600, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cursor::Instance()->Hide();
        owner.sent.clear();
        TouchStage(c.x, c.y, ox, oy);
        ASSERT_EQ(owner.sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(owner.sent[0], (Sent{0x125A04, 0, Floats({400, 600, float(c.x), float(c.y)})}));
        }
        EXPECT_EQ(Local()->IsMoving(), c.walks);
        EXPECT_EQ(CursorShown(), c.cursor);
    }
    // The walk goes round the pond and ends at the touched point; the cursor goes with its end.
    EXPECT_GT(Local()->GetWaypoints().Count(), 1);
    engine::testing::advance(12.0);
    EXPECT_FALSE(Local()->IsMoving());
    EXPECT_EQ(Local()->GetX(), 1600);
    EXPECT_EQ(Local()->GetY(), 600);
    EXPECT_FALSE(CursorShown());
}

TEST_F(BasicStageTest, TouchesBeforeTheEnterReplyOrWithoutAMapMoveNothing) {
    Open(kYard, true);
    // No enter reply has come, so Enter cannot run the scene; the view already has one as its
    // parent after OnInit.
    engine::Director::getInstance()->runWithScene(
        static_cast<engine::Scene*>(stage->GetSceneView()->getParent()));
    engine::testing::runPasses(1);
    TouchStage(100, 250);  // the local player is not in the scene yet
    stage->OnShutdown();
    Open(stagetest::kBare, true);  // a layout without a walk map
    Enter(100, 100);
    stage->OnTouchTerrain(Point_t(120, 100));
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(BasicStageTest, TouchingAnNpcAsksTheServer) {
    Open(kYard, true);
    Enter(50, 250);
    ListNpc(2002, 100, 200);
    parent.Deliver(0x145A08, 5, Ints({1, 2002, 3}));
    ASSERT_EQ(stage->GetNpcManager().GetNpcs().Count(), 1);
    // Called on the NPC directly, past the view's touch handling. The question to the server uses
    // the list's opcode with sub command 4 and the NPC id as its body.
    stage->GetNpcManager().GetNpcs()[0]->OnTouchBegan();
    EXPECT_EQ(parent.sent.back(), (Sent{kNpcRequest, 4, Ints({2002})}));
}

TEST_F(BasicStageTest, SceneCommandsGoOutWithTheCallersSubCommandAndBody) {
    Open(kYard, false);
    // This opcode is a throwaway: sending must replace it with 0x125A0D and keep just the 13 and
    // the body.
    PacketBase packet(0x123456, 13);
    packet.GetBody().PutInt(1);
    packet.GetBody().PutInt(2);
    stage->SendSceneCmd(packet);
    EXPECT_EQ(parent.sent.back(), (Sent{0x125A0D, 13, Ints({1, 2})}));
}

TEST_F(BasicStageTest, ShutdownForgetsTheStageStopsTheMusicAndTheUpdates) {
    SoundConfigUtil::InitFmodSystem();
    SoundConfigUtil::PlayBGM("sound/BGM.mp3");
    // Where the sound could not be started there is no channel to stop, and the music check below
    // is skipped.
    const bool musicPlayed = SoundConfigUtil::GetChannel("sound/BGM.mp3") != nullptr;
    Open(kYard, true);
    Enter(50, 250);
    Join(20001, 60, 260);
    parent.Deliver(0x145A04, 0, Ints({20001}) + Floats({60, 260, 160, 260}));
    engine::testing::advance(0.2);
    // The pointer keeps the walker alive after the stage lets go of its players, so its position
    // can still be read.
    NiPointer<Player> walker = stage->GetPlayerManager().GetPlayer(20001);
    ASSERT_TRUE(walker->IsMoving());

    stage->OnShutdown();
    EXPECT_EQ(actor->GetStage(), nullptr);
    EXPECT_EQ(stage->GetPlayerManager().GetPlayer(kLocalUser), nullptr);
    if (musicPlayed) {
        EXPECT_EQ(SoundConfigUtil::GetChannel("sound/BGM.mp3"), nullptr);
    }
    // The walker was under way to x 160. Standing still for half a second more shows that the
    // stage no longer updates it.
    const int x = walker->GetX();
    engine::testing::advance(0.5);
    EXPECT_EQ(walker->GetX(), x);
    EXPECT_EQ(parent.dispatcher.Count(), 0);
    stage = nullptr;
    SoundConfigUtil::Reset();
}

}  // namespace
