// Feeds arbitrary magic-cube scene commands (0x145A0D) to the quiz stage, a grade room's stage and the
// animated stage, each without a view, through their packet entry, and straight to the readers. The first
// byte picks the stage; then each command is a selector byte (below 8 one of the known sub-commands, else
// the next four bytes are the sub-command), a 16-bit length and the body. Readers that accept a body must
// give the layout the views rely on.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "QuietSpew.h"
#include "SilentParent.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "magiccube/MagicCubeStage.h"
#include "magiccube/MagicCubeStageNew.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"

namespace {

const uint32_t kKnown[] = {0, 1, 2, 3, 5, 6, 4002, 20000};

template <class Stage>
class Bare : public Stage {
public:
    using Stage::Stage;
    engine::Scene* CreateScene() override { return nullptr; }
};

NiPointer<BasicStage> MakeStage(GameState::IDelegate* parent, uint8_t which) {
    switch (which % 3) {
        case 0:
            return new Bare<MagicCubeStage>(parent, 100013);
        case 1:
            return new Bare<MagicCubeGradeStage>(parent, 100008);
        default:
            return new magiccube::MagicCubeStageNew(parent, 100015);
    }
}

void CheckReaders(uint32_t sub, const uint8_t* body, std::size_t size) {
    CUtlBuffer buffer;
    if (size > 0) buffer.Put(body, static_cast<int>(size));
    if (sub == magiccube::kCmdQuestion) {
        magiccube::Question question;
        if (magiccube::ReadQuestion(buffer, &question) && question.texts.Count() < 3) __builtin_trap();
    } else if (sub == magiccube::kCmdResult) {
        CUtlVector<MagicCubeResultUI::result_t> results;
        if (magiccube::ReadResults(buffer, &results)) {
            for (int i = 0; i < results.Count(); ++i) {
                if (results[i].place != i || !results[i].name.empty()) __builtin_trap();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Actor* const actor = [] {
        NiPointer<Actor> made = new Actor();
        made->SetUserId(10001);
        Game::Instance()->SetPlayer(made);
        return made.operator->();
    }();
    (void)actor;
    static fuzzsupport::SilentParent parent;
    if (size < 1) return 0;
    NiPointer<BasicStage> stage = MakeStage(&parent, data[0]);
    stage->OnInit();
    std::size_t at = 1;
    while (size - at >= 3) {
        const uint8_t selector = data[at++];
        uint32_t sub = kKnown[selector % 8];
        if (selector >= 8) {
            if (size - at < 4) break;
            std::memcpy(&sub, data + at, 4);
            at += 4;
        }
        if (size - at < 2) break;
        const std::size_t length = data[at] | (data[at + 1] << 8);
        at += 2;
        const std::size_t take = length < size - at ? length : size - at;
        PacketBase packet(magiccube::kSceneCmd, sub);
        if (take > 0) packet.GetBody().Put(data + at, static_cast<int>(take));
        stage->OnPacketArrived(packet);
        CheckReaders(sub, data + at, take);
        at += take;
    }
    stage->OnShutdown();
    engine::testing::runPasses(1);
    return 0;
}
