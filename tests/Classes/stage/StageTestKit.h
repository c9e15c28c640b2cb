/*
 * These helpers build the packet bodies that a stage's player and NPC managers read, and record
 * what the managers report back. A record is filled field by field and written into the body of a
 * StagePacket, and RecordingStage serves as the delegate of both managers. The order of the writes
 * is the wire format, so it must change together with the code that reads it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "public/network/packet/PacketBase.h"
#include "stage/NpcManager.h"
#include "stage/PlayerManager.h"
#include "util/CUtlBuffer.h"

namespace stagetest {

// A player record as the server writes it.
struct PlayerRecord {
    int userId = 0;
    std::string dropped = "x";
    std::string name;
    unsigned char gender = 1;
    int avatarId = 0;
    std::vector<int> armour;
    std::vector<int> magic;
    int values[3] = {0, 0, 0};
    int body = 0;
    int title = 0;
    int value = 0;
    int x = 0;
    int y = 0;
    std::string facing = "rd";
    // Only the value 1 adds the buddy text and its 13 numbers to the record; with any other value
    // the record ends at this flag.
    int buddyFlag = 0;
    std::string buddyText;
    int buddyValues[13] = {};

    void Write(CUtlBuffer& b) const {
        b.PutInt(userId);
        b.PutUTF(dropped);
        b.PutUTF(name);
        b.Put(&gender, 1);
        b.PutInt(avatarId);
        // Lists are preceded by their length: armour {5, 6} is written as 2, 5, 6 and an empty
        // list as a single 0. The three values further down have a fixed count and no length in
        // front.
        b.PutInt(static_cast<int>(armour.size()));
        for (int v : armour) b.PutInt(v);
        b.PutInt(static_cast<int>(magic.size()));
        for (int v : magic) b.PutInt(v);
        for (int v : values) b.PutInt(v);
        b.PutInt(body);
        b.PutInt(title);
        b.PutInt(value);
        b.PutInt(x);
        b.PutInt(y);
        b.PutUTF(facing);
        b.PutInt(buddyFlag);
        if (buddyFlag == 1) {
            b.PutUTF(buddyText);
            for (int v : buddyValues) b.PutInt(v);
        }
    }
};

struct NpcRecord {
    int id = 0;
    int body = 0;
    int x = 0;
    int y = 0;
    std::string name;

    // Unlike in a player record, the name comes last, after the position.
    void Write(CUtlBuffer& b) const {
        b.PutInt(id);
        b.PutInt(body);
        b.PutInt(x);
        b.PutInt(y);
        b.PutUTF(name);
    }
};

// What a stage hears from its player and NPC managers.
class RecordingStage : public PlayerManager::IDelegate, public NpcManager::IDelegate {
public:
    void OnAddPlayer(Player* p) override { events.push_back("add " + std::to_string(p->GetId())); }
    void OnRemovePlayer(Player* p) override { events.push_back("remove " + std::to_string(p->GetId())); }
    void GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) override {
        events.push_back("path " + std::to_string(from.x) + "," + std::to_string(from.y));
        // The path is just the destination, so a role walks straight there and no map is needed.
        path.AddToTail(to);
    }
    // Counted apart from events, so comparisons of the event list do not depend on how many
    // position updates a move takes.
    void OnPosUpdated(Role*) override { ++positions; }
    void GetSceneSize(int32_t& w, int32_t& h) override {
        w = width;
        h = height;
    }
    void OnRoleMoveDone(Role* r) override { events.push_back("done " + std::to_string(r->GetId())); }
    void OnRoleMoveStart(Role* r) override { events.push_back("start " + std::to_string(r->GetId())); }
    void OnAddNpc(Npc* n) override { events.push_back("add npc " + std::to_string(n->GetId())); }
    void OnRemoveNpc(Npc* n) override { events.push_back("remove npc " + std::to_string(n->GetId())); }
    void OnNpcHited(int id) override { events.push_back("hit " + std::to_string(id)); }

    std::vector<std::string> events;
    int positions = 0;
    int32_t width = 1136;
    int32_t height = 640;
};

// A received stage packet.
struct StagePacket {
    StagePacket(uint32_t opcode, uint32_t sub) : packet(opcode, sub) {}
    // Refers to the packet's own buffer, so it is valid only as long as this object.
    CUtlBuffer& Body() { return packet.GetBody(); }
    PacketBase packet;
};

}  // namespace stagetest
