/*
 * Feeds hand-built stage packets to a player manager and an NPC manager and checks the figures,
 * their walks and the warnings that result. A fixture owns one of each manager; both report to one
 * recording stage, whose ordered list of event strings shows what was added, moved or removed.
 * Small helpers write a packet body in the order the handlers read it and call the matching
 * handler directly. Tests clear the event list after their setup when only later events matter.
 * Cases about bad counts or values use a new manager for each row, or check that figures already
 * listed stay as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "SpewCapture.h"
#include "StageTestKit.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "stage/NpcManager.h"
#include "stage/PlayerManager.h"

namespace {

using stagetest::NpcRecord;
using stagetest::PlayerRecord;
using stagetest::RecordingStage;
using stagetest::StagePacket;
using Events = std::vector<std::string>;

// The second argument given to StagePacket depends on the opcode: the record count for the list,
// the leaving user's id for a leave, the sub-command for an NPC command. Joins and moves pass 0
// and carry everything in the body.
constexpr uint32_t kPlayerList = 0x145A8D;
constexpr uint32_t kPlayerJoin = 0x145A85;
constexpr uint32_t kPlayerLeave = 0x145A86;
constexpr uint32_t kStartMoving = 0x145A04;
constexpr uint32_t kNpcCmd = 0x145A08;

// The body id is not zero, so the fallback that picks a body by gender stays out of play unless a
// test clears it.
PlayerRecord Someone(int id, int x = 100, int y = 100) {
    PlayerRecord r;
    r.userId = id;
    r.name = "p" + std::to_string(id);
    r.body = 10600086;
    r.x = x;
    r.y = y;
    return r;
}

// Ids come back in list order, so comparing the result checks order and duplicates as well as
// membership.
std::vector<int> IdsOf(const PlayerManager& m) {
    std::vector<int> ids;
    for (const NiPointer<Player>& p : m.GetPlayers()) ids.push_back(p->GetId());
    return ids;
}

std::vector<int> IdsOf(const NpcManager& m) {
    std::vector<int> ids;
    for (const NiPointer<Npc>& n : m.GetNpcs()) ids.push_back(n->GetId());
    return ids;
}

// The signed-in child is user 7; no stage packet may list a second figure for it.
class StagePlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Game is shared by the whole process, so state left by an earlier test has to go before
        // this test's actor is installed.
        Game::Instance()->Reset();
        actor = new Actor();
        actor->SetUserId(kLocal);
        Game::Instance()->SetPlayer(actor);
        players.SetDelegate(&stage);
        npcs.SetDelegate(&stage);
    }
    // Game must let go of the actor here, because the fixture that owns it is destroyed right
    // after this call.
    void TearDown() override { Game::Instance()->SetPlayer(nullptr); }

    // A negative count stands for the real number of records, so a negative count cannot be sent
    // through this helper; the test for bad counts builds its own packet.
    void List(const std::vector<PlayerRecord>& records, int count = -1) {
        StagePacket p(kPlayerList,
                      static_cast<uint32_t>(count < 0 ? static_cast<int>(records.size()) : count));
        for (const PlayerRecord& r : records) r.Write(p.Body());
        players.OnScenePlayerList(p.packet);
    }
    void Join(const PlayerRecord& r) {
        StagePacket p(kPlayerJoin, 0);
        r.Write(p.Body());
        players.OnAddPlayerToScene(p.packet);
    }
    // The body is the id followed by start x, start y, target x and target y as floats. Both
    // variants share the opcode and the layout; only the handler called differs.
    void Move(int id, float sx, float sy, float tx, float ty, bool iPad = false) {
        StagePacket p(kStartMoving, 0);
        p.Body().PutInt(id);
        for (float v : {sx, sy, tx, ty}) p.Body().PutFloat(v);
        if (iPad) {
            players.OnPlayerStartMovingOfIPad(p.packet);
        } else {
            players.OnPlayerStartMoving(p.packet);
        }
    }
    void NpcCmd(uint32_t sub, const std::function<void(CUtlBuffer&)>& write) {
        StagePacket p(kNpcCmd, sub);
        write(p.Body());
        npcs.OnNpcCmd(p.packet);
    }

    static constexpr int kLocal = 7;
    NiPointer<Actor> actor;
    // Declared before the managers, so it is destroyed after them and their delegate pointer stays
    // valid while they shut down.
    RecordingStage stage;
    PlayerManager players;
    NpcManager npcs;
};

TEST_F(StagePlayersTest, PlayerRecords) {
    struct Case {
        const char* name;
        PlayerRecord record;
        int body;
        const char* shownName;
    };
    PlayerRecord buddy = Someone(11);
    buddy.buddyFlag = 1;
    buddy.buddyText = "好朋友";
    // Fills 100 to 112, so the last value, at index 12, must read back as 112; a misread anywhere
    // in the run would shift it.
    for (int i = 0; i < 13; ++i) buddy.buddyValues[i] = 100 + i;
    PlayerRecord boy = Someone(12);
    boy.body = 0;
    boy.gender = 1;
    // Copied after the body was cleared, so the zero body comes along. The name comes along too,
    // which is why users 13 and 14 are expected to be called p12.
    PlayerRecord girl = boy;
    girl.userId = 13;
    girl.gender = 0;
    PlayerRecord other = boy;
    other.userId = 14;
    other.gender = 2;
    // The unusual position 321,654 lies behind the name in the record, so reading it back
    // correctly shows that all 129 bytes were consumed.
    PlayerRecord longName = Someone(15, 321, 654);
    longName.name = std::string(129, 'n');
    PlayerRecord items = Someone(16);
    items.armour = {1, 2, 3};
    items.magic = {4};
    const Case cases[] = {
        {"no buddy record", Someone(10), 10600086, "p10"},
        {"a buddy record", buddy, 10600086, "p11"},
        {"no body, gender 1: the boy's", boy, 10600127, "p12"},
        {"no body, gender 0: the girl's", girl, 10600128, "p12"},
        {"no body, gender 2: the girl's", other, 10600128, "p12"},
        {"a 129-byte name is stepped over", longName, 10600086, ""},
        {"armour and magic", items, 10600086, "p16"},
    };
    // All in one list, so each record must end where the next begins.
    std::vector<PlayerRecord> records;
    for (const Case& c : cases) records.push_back(c.record);
    List(records);
    ASSERT_EQ(players.GetPlayerCount(), 7);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The index can be shared with the case table because no record here is a repeat or the
        // local player, so nothing is skipped and the order is kept.
        NiPointer<Player> p = players.GetPlayers()[static_cast<int>(i)];
        EXPECT_EQ(p->GetId(), records[i].userId);
        EXPECT_EQ(p->GetName(), cases[i].shownName);
        EXPECT_EQ(p->GetAvatar()->GetBodyItemId(), cases[i].body);
        EXPECT_EQ(p->GetX(), records[i].x);
        EXPECT_EQ(p->GetY(), records[i].y);
        EXPECT_EQ(p->GetAvatar()->GetFacing(), "rd");
        EXPECT_EQ(p->GetGender(), records[i].gender);
    }
    const Player::BuddyInfo& info = players.GetPlayer(11)->GetBuddyInfo();
    EXPECT_EQ(info.text, "好朋友");
    EXPECT_EQ(info.values[12], 112);
    EXPECT_EQ(players.GetPlayer(10)->GetBuddyInfo().text, "");
    EXPECT_EQ(players.GetPlayer(16)->GetAvatar()->GetArmourItems().Count(), 3);
}

TEST_F(StagePlayersTest, ACutRecordReadsZerosAndItsFigureJoins) {
    StagePacket p(kPlayerJoin, 0);
    PlayerRecord r = Someone(20, 50, 60);
    r.Write(p.Body());
    CUtlBuffer& body = p.Body();
    // Moving the write position back makes the reader run out of data in mid-record. Reads past
    // the end yield zero, so y becomes 0 instead of 60, and the figure is still added.
    body.SeekPut(CUtlBuffer::SEEK_HEAD, body.TellPut() - 12);  // x survives; y, facing and flag are cut
    players.OnAddPlayerToScene(p.packet);
    NiPointer<Player> joined = players.GetPlayer(20);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->GetX(), 50);
    EXPECT_EQ(joined->GetY(), 0);
    EXPECT_EQ(stage.events, (Events{"add 20"}));
}

// The count is checked against the body before any record is used: a count of 3 over two complete
// records adds nobody, not two. Each refusal gives exactly one warning, which names the opcode.
TEST_F(StagePlayersTest, CountsBeyondTheBodyDropTheRest) {
    struct Case {
        const char* name;
        int count;
        int records;
    };
    const Case cases[] = {
        {"a count beyond the body", 3, 2},
        {"a negative count", -1, 2},
        {"a count far beyond", 0x7fffffff, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerManager fresh;
        std::vector<PlayerRecord> records;
        for (int i = 0; i < c.records; ++i) records.push_back(Someone(30 + i));
        // The cast keeps the bits, so -1 travels as 0xFFFFFFFF and the handler has to cope with it
        // as a signed or a huge count.
        StagePacket p(kPlayerList, static_cast<uint32_t>(c.count));
        for (const PlayerRecord& r : records) r.Write(p.Body());
        testsupport::SpewCapture spew;
        fresh.OnScenePlayerList(p.packet);
        EXPECT_EQ(fresh.GetPlayerCount(), 0);
        ASSERT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);
        EXPECT_NE(spew.Texts(SPEW_WARNING)[0].find("0x145A8D"), std::string::npos);
    }
    // A malformed avatar record (an armour count beyond the body): that figure is not added, the one before
    // stays, the rest is out of step and dropped.
    StagePacket p(kPlayerList, 2);
    Someone(40).Write(p.Body());
    CUtlBuffer& body = p.Body();
    body.PutInt(41);
    body.PutUTF("x");
    body.PutUTF("p41");
    const unsigned char gender = 1;
    body.Put(&gender, 1);
    body.PutInt(0);
    // This is the armour count: 1 << 28 is 268435456 entries, far more than the bytes that follow.
    // With no way to tell where the record ends, the reader cannot find the start of the next one.
    body.PutInt(1 << 28);
    Someone(42).Write(body);
    testsupport::SpewCapture spew;
    players.OnScenePlayerList(p.packet);
    EXPECT_EQ(IdsOf(players), (std::vector<int>{40}));
    EXPECT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);
}

TEST_F(StagePlayersTest, ListAndJoinSkipRepeatsAndTheLocalPlayer) {
    // Of four records only two figures remain: the local user is passed over and the second 1 is a
    // repeat.
    List({Someone(1), Someone(kLocal), Someone(2), Someone(1)});
    EXPECT_EQ(IdsOf(players), (std::vector<int>{1, 2}));
    Join(Someone(kLocal));
    Join(Someone(2));
    Join(Someone(3));
    EXPECT_EQ(IdsOf(players), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stage.events, (Events{"add 1", "add 2", "add 3"}));
    // The local player joins through the stage's enter reply.
    players.AddPlayer(actor->GetPlayer());
    // AddPlayer itself does not filter out the local user; only the packet handlers do.
    EXPECT_EQ(IdsOf(players), (std::vector<int>{1, 2, 3, kLocal}));

    StagePacket leave(kPlayerLeave, 2);
    players.OnRemovePlayerFromScene(leave.packet);
    StagePacket unknown(kPlayerLeave, 99);
    // Leaving with an id that is not listed is harmless: the list is unchanged and the last event
    // is still the removal of 2.
    players.OnRemovePlayerFromScene(unknown.packet);
    EXPECT_EQ(IdsOf(players), (std::vector<int>{1, 3, kLocal}));
    EXPECT_EQ(stage.events.back(), "remove 2");
}

TEST_F(StagePlayersTest, StartMovingJumpsOnlyBeyond100PixelsThenWalksItsOwnPath) {
    List({Someone(1, 100, 100), Someone(2, 100, 100)});
    stage.events.clear();
    // The limit is exclusive: 200 - 100 is exactly 100, so there is no jump and the path is
    // requested from 100,100.
    Move(1, 200, 100, 300, 100);  // 100 pixels off: walks from where it is
    EXPECT_EQ(players.GetPlayer(1)->GetX(), 100);
    Move(2, 201, 100, 300, 100);  // 101 pixels off: placed at the start first
    EXPECT_EQ(players.GetPlayer(2)->GetX(), 201);
    EXPECT_EQ(stage.events, (Events{"path 100,100", "start 1", "path 201,100", "start 2"}));

    // A new start stops the walk under way and walks from where the player stands.
    players.OnUpdate(0.25f);
    players.OnUpdate(0.5f);
    // The position is read back, not assumed, because the next packet has to start within 100
    // pixels of it to avoid a jump.
    const int x = players.GetPlayer(1)->GetX();
    ASSERT_GT(x, 100);
    stage.events.clear();
    Move(1, static_cast<float>(x) + 0.9f, 100, 100, 100);
    // The order matters: the old walk reports its end before the new path is requested, and that
    // path begins at the player's own whole-pixel x, not at the packet's fractional one.
    EXPECT_EQ(stage.events, (Events{"done 1", "path " + std::to_string(x) + ",100", "start 1"}));
    // 200 updates of 1/60 s are about 3.3 s, time enough for both walks to finish. Player 2
    // arriving at 300 shows that restarting player 1 left its walk alone.
    for (int i = 0; i < 200; ++i) players.OnUpdate(1.0f / 60);
    EXPECT_EQ(players.GetPlayer(1)->GetX(), 100);
    EXPECT_EQ(players.GetPlayer(2)->GetX(), 300);
}

TEST_F(StagePlayersTest, StartMovingIgnoresTheLocalPlayerAndUnlistedOnes) {
    // The local player is listed first, so the move below is ignored because of who it is, not
    // because it cannot be found.
    players.AddPlayer(actor->GetPlayer());
    List({Someone(1, 10, 10)});
    stage.events.clear();
    Move(kLocal, 500, 500, 600, 600);
    Move(99, 500, 500, 600, 600);
    EXPECT_TRUE(stage.events.empty());
    EXPECT_EQ(actor->GetPlayer()->GetX(), 0);
    EXPECT_FALSE(actor->GetPlayer()->IsMoving());
}

TEST_F(StagePlayersTest, MoveValuesAreCheckedAndKeptInTheScene) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float sx, sy, tx, ty;
        bool iPad;
        int32_t width, height;
        bool moves;
        int x, y, targetX, targetY;  // after the packet
    };
    // The iPad handler shifts points by +64 in x and -112 in y: 400.5 becomes 464 and 300.7
    // becomes 188, fractions dropped. Huge values must be limited before they become ints, since
    // converting an out-of-range float is undefined in C++. The limits are 0 to the scene's width
    // and height, or a million either way when the size is 0. One value that is not finite rejects
    // the whole packet, leaving the position at 10,10 and the target at 0,0.
    const Case cases[] = {
        {"plain", 400, 300, 500.7f, 350.9f, false, 1136, 640, true, 400, 300, 500, 350},
        {"iPad offsets", 400.5f, 300.7f, 500.5f, 350.7f, true, 1136, 640, true, 464, 188, 564, 238},
        {"a start not finite", nan, 300, 500, 350, false, 1136, 640, false, 10, 10, 0, 0},
        {"a target not finite", 400, 300, 500, -inf, false, 1136, 640, false, 10, 10, 0, 0},
        {"huge values stop at the scene's edges", -3e9f, 1e30f, 3e9f, -1e30f, false, 1136, 640, true, 0, 640,
         1136, 0},
        {"without a scene size, at a million", 3e9f, -3e9f, -1e20f, 1e20f, false, 0, 0, true, 1000000,
         -1000000, -1000000, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.width = c.width;
        stage.height = c.height;
        PlayerManager fresh(&stage);
        NiPointer<Player> p = fresh.AllocatePlayer();
        p->SetId(1);
        // Every accepted start in the table is more than 100 pixels from here, so the player is
        // placed at the start and x and y show the converted value directly.
        p->SetPos(10, 10);
        fresh.AddPlayer(p);
        StagePacket packet(kStartMoving, 0);
        packet.Body().PutInt(1);
        for (float v : {c.sx, c.sy, c.tx, c.ty}) packet.Body().PutFloat(v);
        testsupport::SpewCapture spew;
        if (c.iPad) {
            fresh.OnPlayerStartMovingOfIPad(packet.packet);
        } else {
            fresh.OnPlayerStartMoving(packet.packet);
        }
        EXPECT_EQ(p->GetX(), c.x);
        EXPECT_EQ(p->GetY(), c.y);
        EXPECT_EQ(p->GetTargetX(), c.targetX);
        EXPECT_EQ(p->GetTargetY(), c.targetY);
        EXPECT_EQ(p->IsMoving(), c.moves);
    }
}

TEST_F(StagePlayersTest, StopAndUpdatePacketsChangeNothing) {
    List({Someone(1, 10, 10)});
    // The values lie far from 10,10, so a handler that applied any of them would show in the
    // position or the moving state.
    for (uint32_t opcode : {0x145A05u, 0x145A06u, 0x145A07u}) {
        StagePacket p(opcode, 0);
        p.Body().PutInt(1);
        for (float v : {500.0f, 500.0f, 600.0f, 600.0f}) p.Body().PutFloat(v);
        if (opcode == 0x145A05u)
            players.OnPlayerStopMoving(p.packet);
        if (opcode == 0x145A06u)
            players.OnPlayerUpdateMoving(p.packet);
        if (opcode == 0x145A07u)
            players.OnPlayerUpdatePosition(p.packet);
    }
    EXPECT_EQ(players.GetPlayer(1)->GetX(), 10);
    EXPECT_FALSE(players.GetPlayer(1)->IsMoving());
}

// Windows may hold players after their stage is gone.
TEST_F(StagePlayersTest, APlayerOutlivesItsManager) {
    // Declared outside the block so that this reference survives both managers.
    NiPointer<Player> kept;
    {
        PlayerManager gone(&stage);
        NiPointer<Player> p = gone.AllocatePlayer();
        p->SetId(5);
        gone.AddPlayer(p);
        kept = p;
        NpcManager npcsGone(&stage);
        NiPointer<Npc> n = npcsGone.AllocateNpc();
        npcsGone.AddNpc(n);
    }
    // The manager clears the delegate of its players as it goes. The stage is still alive here, so
    // a pointer left behind would show up as events below instead of a crash.
    EXPECT_EQ(kept->GetDelegate(), nullptr);
    stage.events.clear();
    // With no delegate to ask for a path the player walks straight to the target.
    kept->SetTargetPos(300, 0);
    for (int i = 0; i < 200; ++i) kept->OnUpdate(1.0f / 60);
    EXPECT_EQ(kept->GetX(), 300);
    EXPECT_TRUE(stage.events.empty());
}

TEST_F(StagePlayersTest, NpcCommands) {
    auto npcList = [](std::vector<NpcRecord> records) {
        // The records are captured by copy because the outer lambda's parameter is gone by the
        // time the returned writer runs.
        return [records](CUtlBuffer& b) {
            b.PutInt(static_cast<int>(records.size()));
            for (const NpcRecord& r : records) r.Write(b);
        };
    };
    // Sub-commands 1 and 2 share a layout, a count and then the records. Unlike players, NPCs with
    // a repeated id are kept, so 2001 ends up listed twice.
    NpcCmd(1, npcList({{2001, 10610001, 300, 400, "校长爷爷"}, {2002, 10610002, 500, 400, "图书管理员"}}));
    NpcCmd(2, npcList({{2003, 10610003, 700, 420, "魔方精灵"}, {2001, 10610001, 900, 400, "校长爷爷"}}));
    EXPECT_EQ(IdsOf(npcs), (std::vector<int>{2001, 2002, 2003, 2001}));
    // Lookup returns the first match, the one at x 300 and not the later one at 900.
    NiPointer<Npc> first = npcs.GetNpc(2001);
    EXPECT_EQ(first->GetName(), "校长爷爷");
    EXPECT_EQ(first->GetX(), 300);
    EXPECT_EQ(first->GetAvatar()->GetBodyItemId(), 10610001);
    EXPECT_EQ(first->GetAvatar()->GetAvatarId(), 10610001);
    EXPECT_EQ(first->GetAvatar()->GetFacing(), "lu");

    NpcCmd(5, [](CUtlBuffer& b) {
        b.PutInt(3);
        // After the count come pairs of id and state: 2002 gets 4, 2001 gets 2, and 9999 is not
        // listed and is passed over.
        for (int v : {2002, 4, 2001, 2, 9999, 1}) b.PutInt(v);
    });
    EXPECT_EQ(npcs.GetNpc(2002)->GetTaskState(), 4);
    EXPECT_EQ(first->GetTaskState(), 2);

    // Read and dropped, or unknown: nothing changes.
    NpcCmd(100, [](CUtlBuffer& b) {
        for (int v : {1, 2, 2, 10, 11, 12, 13}) b.PutInt(v);
    });
    for (uint32_t sub : {101u, 102u}) {
        NpcCmd(sub, [](CUtlBuffer& b) {
            b.PutInt(1);
            b.PutInt(2);
        });
    }
    NpcCmd(103, [](CUtlBuffer& b) { b.PutUTF("<window/>"); });
    // The id belongs to a listed NPC, so the unchanged list shows that the command was ignored and
    // not merely aimed at nobody.
    NpcCmd(4, [](CUtlBuffer& b) { b.PutInt(2001); });
    EXPECT_EQ(IdsOf(npcs), (std::vector<int>{2001, 2002, 2003, 2001}));

    // One id listed twice: removing it takes the first.
    NpcCmd(3, [](CUtlBuffer& b) { b.PutInt(2001); });
    EXPECT_EQ(IdsOf(npcs), (std::vector<int>{2002, 2003, 2001}));
    // x 900 identifies the survivor as the second entry.
    EXPECT_EQ(npcs.GetNpc(2001)->GetX(), 900);
    NpcCmd(3, [](CUtlBuffer& b) { b.PutInt(4242); });  // not listed: nothing
    // The full event list also shows that none of the dropped commands, nor the removal of 4242,
    // reached the stage.
    EXPECT_EQ(stage.events,
              (Events{"add npc 2001", "add npc 2002", "add npc 2003", "add npc 2001", "remove npc 2001"}));

    // Touching a figure reaches the stage with its id.
    npcs.GetNpc(2003)->OnTouchBegan();
    EXPECT_EQ(stage.events.back(), "hit 2003");
}

TEST_F(StagePlayersTest, NpcCountsBeyondTheBodyDropTheCommand) {
    struct Case {
        const char* name;
        uint32_t sub;
        std::vector<int> ints;
    };
    const Case cases[] = {
        {"list count beyond the body", 1, {3, 2001, 10610001, 1, 2}},
        {"add with a negative count", 2, {-1}},
        {"task states beyond the body", 5, {1000000, 2001, 1}},
        {"talk count beyond the body", 100, {1, 2, 0x7fffffff, 1, 2}},
    };
    // One NPC is in place beforehand so that partial work would show: the task state case includes
    // the pair 2001, 1, yet the state must stay 0.
    NpcCmd(1, [](CUtlBuffer& b) {
        b.PutInt(1);
        NpcRecord{2001, 10610001, 1, 2, "a"}.Write(b);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SpewCapture spew;
        // Capturing the case by reference is enough here, as NpcCmd runs the writer before it
        // returns.
        NpcCmd(c.sub, [&c](CUtlBuffer& b) {
            for (int v : c.ints) b.PutInt(v);
        });
        EXPECT_EQ(IdsOf(npcs), (std::vector<int>{2001}));
        EXPECT_EQ(npcs.GetNpc(2001)->GetTaskState(), 0);
        ASSERT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);
        EXPECT_NE(spew.Texts(SPEW_WARNING)[0].find("0x145A08 sub-command " + std::to_string(c.sub)),
                  std::string::npos);
    }
}

}  // namespace
