// Feeds arbitrary stage packets to a stage with no view through its packet entry, with a signed-in actor
// whose own player the enter reply places. The first byte picks one of the stage's eleven opcodes, the next
// four are the sub-command, the rest is the body. Each input runs on a fresh stage that keeps what earlier
// packets of the same input listed: an input may hold several packets, each behind a 16-bit length.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "QuietSpew.h"
#include "SilentParent.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "stage/BasicStage.h"

namespace {

// The first seven in the order of the earlier corpus (player list to NPC command).
const uint32_t kOpcodes[] = {0x145A8D, 0x145A85, 0x145A86, 0x145A04, 0x145A05, 0x145A06,
                             0x145A08, 0x145A02, 0x145A07, 0x145A0C, 0x145A0D};

void Feed(BasicStage& stage, uint8_t selector, uint32_t sub, const uint8_t* body, std::size_t size) {
    PacketBase packet(kOpcodes[selector % (sizeof kOpcodes / sizeof kOpcodes[0])], sub);
    if (size > 0) {
        packet.GetBody().Put(body, static_cast<int>(size));
    }
    stage.OnPacketArrived(packet);
    // Walks that the packets started take a few steps.
    stage.Update(0.5f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Actor* const actor = [] {
        NiPointer<Actor> made = new Actor();
        made->SetUserId(10001);
        Game::Instance()->SetPlayer(made);
        return made.operator->();
    }();
    static fuzzsupport::SilentParent parent;
    NiPointer<BasicStage> stage = new BasicStage(&parent, 100006);
    stage->OnInit();
    std::size_t at = 0;
    while (size - at >= 7) {
        const uint8_t selector = data[at];
        uint32_t sub;
        std::memcpy(&sub, data + at + 1, 4);
        const std::size_t length = data[at + 5] | (data[at + 6] << 8);
        at += 7;
        const std::size_t take = length < size - at ? length : size - at;
        Feed(*stage, selector, sub, data + at, take);
        at += take;
    }
    stage->OnShutdown();
    // What the stage handed to the engine thread (a dialog's answer, say) runs and goes.
    engine::testing::runPasses(1);
    // A stage that has shut down is no one's current stage.
    if (actor->GetStage() != nullptr) {
        __builtin_trap();
    }
    return 0;
}
