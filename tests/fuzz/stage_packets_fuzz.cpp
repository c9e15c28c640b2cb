// Feeds arbitrary stage packets to a stage's player and NPC managers, with no scene. The first byte picks
// the opcode (player list, join, leave, start moving, stop, moving update, NPC command; bit 7 takes the iPad
// form of the start), the next four are the sub-command, the rest is the body. Each input runs on fresh
// managers that keep what earlier packets of the same input listed: an input may hold several packets,
// each behind a 16-bit length.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "QuietSpew.h"
#include "public/network/packet/PacketBase.h"
#include "stage/NpcManager.h"
#include "stage/PlayerManager.h"

namespace {

const uint32_t kOpcodes[] = {0x145A8D, 0x145A85, 0x145A86, 0x145A04, 0x145A05, 0x145A06, 0x145A08};

void Feed(PlayerManager& players, NpcManager& npcs, uint8_t selector, uint32_t sub, const uint8_t* body,
          std::size_t size) {
    const uint32_t opcode = kOpcodes[(selector & 0x7f) % (sizeof kOpcodes / sizeof kOpcodes[0])];
    PacketBase packet(opcode, sub);
    if (size > 0) {
        packet.GetBody().Put(body, static_cast<int>(size));
    }
    switch (opcode) {
        case 0x145A8D:
            players.OnScenePlayerList(packet);
            break;
        case 0x145A85:
            players.OnAddPlayerToScene(packet);
            break;
        case 0x145A86:
            players.OnRemovePlayerFromScene(packet);
            break;
        case 0x145A04:
            if (selector & 0x80) {
                players.OnPlayerStartMovingOfIPad(packet);
            } else {
                players.OnPlayerStartMoving(packet);
            }
            break;
        case 0x145A05:
            players.OnPlayerStopMoving(packet);
            break;
        case 0x145A06:
            players.OnPlayerUpdateMoving(packet);
            break;
        default:
            npcs.OnNpcCmd(packet);
            break;
    }
    // Walks that the packets started take a few steps.
    players.OnUpdate(0.5f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PlayerManager players;
    NpcManager npcs;
    std::size_t at = 0;
    while (size - at >= 7) {
        const uint8_t selector = data[at];
        uint32_t sub;
        std::memcpy(&sub, data + at + 1, 4);
        const std::size_t length = data[at + 5] | (data[at + 6] << 8);
        at += 7;
        const std::size_t take = length < size - at ? length : size - at;
        Feed(players, npcs, selector, sub, data + at, take);
        at += take;
    }
    return 0;
}
