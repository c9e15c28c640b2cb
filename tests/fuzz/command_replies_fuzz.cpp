// Rank and look-up replies of any kind reaching the two rank windows that wait for them: the world's board
// (lists 97 and 98, player information) and the two-tab window (lists 1 and 3, names). An input is a run of
// steps, each an action byte and, for a reply, a 16-bit length and the body. Replies may take the kind and
// request id of the look-up sent last. No step crashes or reads past its bytes, a board never holds more rows
// than the bodies it took could carry, and once both windows have closed nothing reaches them.
// fuzz-flags: -max_len=8192
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "public/network/packet/PacketBase.h"
#include "stage/ui/BlackBoardRank.h"
#include "stage/ui/RankUI.h"
#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/ResourceUtil.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Sends nothing; keeps the kind and request id of the last look-up.
struct Wire : RankingCmdUtil::IPacketDelegate, CommonCmdUtil::IDelegate {
    void SendPacket(PacketBase& packet) override {
        if (packet.GetOpcode() == 0x126600) {
            return;
        }
        CUtlBuffer& body = packet.GetBody();
        body.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
        kind = body.GetInt();
        requestId = body.GetInt();
    }
    int kind = 0;
    int requestId = 0;
};

// The app's resources, as at start-up.
void UseResources() {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TESSALY_SOURCE_DIR) + "/");
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    ResourceUtil::setFileNamePath("res/");
}

int Rows(engine::ui::ListView* list) { return list ? static_cast<int>(list->getItems().size()) : 0; }

void Deliver(uint32_t opcode, const uint8_t* body, std::size_t size, const Wire* prefix) {
    PacketBase packet(opcode, 0);
    if (prefix) {
        packet.GetBody().PutInt(prefix->kind);
        packet.GetBody().PutInt(prefix->requestId);
    }
    if (size > 0) {
        packet.GetBody().Put(body, static_cast<int>(size));
    }
    const NiPointer<PacketHandler>& handler = opcode == 0x146600 ? RankingCmdUtil::Instance()->GetPacketHandler()
                                                                 : CommonCmdUtil::Instance()->GetPacketHandler();
    handler->OnPacketArrived(packet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static engine::Scene* const scene = [] {
        UseResources();
        engine::testing::installView({1136, 640}, {1136, 640});
        engine::Scene* made = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(made);
        engine::testing::runPasses(1);
        return made;
    }();
    static Wire wire;
    RankingCmdUtil::Instance()->SetPacketDelegate(&wire);
    CommonCmdUtil::Instance()->SetDelegate(&wire);

    BlackBoardRank* board = BlackBoardRank::createIt();
    RankCubeUI* cube = RankCubeUI::createUI();
    if (!board || !cube) {
        std::abort();  // the layouts are part of the app
    }
    scene->addChild(board);
    board->showWenkuiRank();
    // Each reply step goes to one window: the ranking service has one delegate.
    std::size_t at = 0;
    while (at < size) {
        const uint8_t action = data[at++];
        switch (action % 8) {
            case 0: board->showWenkuiRank(); continue;
            case 1: board->showHaoxiaRank(); continue;
            case 2: {
                engine::Node* tab = cube->GetRoot()->findChildByName(action & 0x80 ? "btn1" : "btn0");
                cube->OnClickTag(tab);
                continue;
            }
            case 3: engine::testing::advance(11.0, 1.0f); continue;
            default: break;
        }
        if (size - at < 2) {
            break;
        }
        const std::size_t length = data[at] | (data[at + 1] << 8);
        at += 2;
        const std::size_t take = length < size - at ? length : size - at;
        const uint8_t* body = data + at;
        at += take;
        if (action % 8 == 4 || action % 8 == 5) {
            RankingCmdUtil::Instance()->SetDelegate(action % 8 == 4 ? static_cast<RankingCmdUtil::IDelegate*>(board)
                                                                    : static_cast<RankingCmdUtil::IDelegate*>(cube));
            const int before = Rows(board->GetRankBoard());
            Deliver(0x146600, body, take, nullptr);
            // kind, type, second and count take 16 bytes; each pair 8.
            Check(Rows(board->GetRankBoard()) - before <= (take > 16 ? static_cast<int>(take - 16) / 8 : 0));
        } else {
            Deliver(0x145300, body, take, action % 8 == 7 ? &wire : nullptr);
        }
    }

    board->onClickClose(nullptr);
    cube->OnClickClose(nullptr);
    engine::testing::runPasses(1);
    Check(RankingCmdUtil::Instance()->GetDelegate() == nullptr);
    Check(CommonCmdUtil::Instance()->GetCallback(wire.requestId) == nullptr);
    // Late replies reach no one (AddressSanitizer watches the freed windows).
    static const uint8_t kList[] = {1, 0, 0, 0, 97, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    Deliver(0x146600, kList, sizeof kList, nullptr);
    static const uint8_t kOne[] = {1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    Deliver(0x145300, kOne, sizeof kOne, &wire);
    return 0;
}
