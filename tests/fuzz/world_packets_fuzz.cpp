// Feeds arbitrary world and dungeon replies to the world state and the dungeon handshake, with a fresh actor
// for each input. The first byte picks the reply (world count, world page, enter-world reply, dungeon
// reply), the next four are the sub-command, the rest is the body; an input may hold several packets, each
// behind a 16-bit length. Before each packet the state that waits for it is made current.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "QuietSpew.h"
#include "SilentParent.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/MessageBox.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "stage/Dungeon.h"
#include "stage/World.h"

namespace {

const uint32_t kReplies[] = {0x141007, 0x141005, 0x141006, 0x146501};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Game::Instance()->SetPlayer(NiPointer<Actor>(new Actor()));
    fuzzsupport::SilentParent parent;
    NiPointer<World> world = new World(&parent);
    world->OnInit();
    std::size_t at = 0;
    while (size - at >= 7) {
        const uint32_t opcode = kReplies[data[at] % (sizeof kReplies / sizeof kReplies[0])];
        uint32_t sub;
        std::memcpy(&sub, data + at + 1, 4);
        const std::size_t length = data[at + 5] | (data[at + 6] << 8);
        at += 7;
        const std::size_t take = length < size - at ? length : size - at;
        PacketBase packet(opcode, sub);
        if (take > 0) {
            packet.GetBody().Put(data + at, static_cast<int>(take));
        }
        at += take;
        if (opcode == 0x146501) {
            NiPointer<Dungeon> dungeon = new Dungeon(&parent, 12, 100009);
            dungeon->OnInit();
            parent.dispatcher.OnPacketArrived(packet);
            dungeon->OnShutdown();
            continue;
        }
        const bool wantsList = opcode != 0x141006;
        if (wantsList && !dynamic_cast<WorldList*>(world->GetCurrentState())) {
            world->StartWorldList();
        } else if (!wantsList && !dynamic_cast<SelectWorld*>(world->GetCurrentState())) {
            world->EnterWorld(1, 1);
        }
        parent.dispatcher.OnPacketArrived(packet);
    }
    world->OnShutdown();
    // Replaced states and dialog answers handed to the engine thread go.
    engine::testing::runPasses(1);
    engine::testing::clearMessageBoxes();
    Game::Instance()->SetPlayer(nullptr);
    return 0;
}
