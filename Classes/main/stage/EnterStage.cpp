/*
 * Sends one query at the start and reads the scene id from the reply's sub-command. A nonzero id
 * goes to the parent as a "stage" change; 0 opens the failure dialog, whose retry sends the query
 * again.
 */
#include "stage/EnterStage.h"

#include "network/Opcodes.h"
#include "network/PacketHandler.h"
#include "public/network/packet/PacketBase.h"
#include "util/ModalAlertDialog.h"

namespace {

constexpr uint32_t kSceneReply = network::opcode::ReplyOf(network::opcode::kReqEnterStage);

}  // namespace

EnterStage::EnterStage(GameState::IDelegate* delegate, int sceneId)
    : GameState(delegate), m_sceneId(sceneId), m_failure([this] {
          if (m_delegate) {
              m_delegate->RunCmd("Exit", 0);
          }
      }) {}

EnterStage::~EnterStage() = default;

void EnterStage::OnInit() {
    GameState::OnInit();
    // Registered before the query goes out, so a reply finds its handler; retries rely on the same
    // registration.
    m_packetHandler->AddHandler(static_cast<int>(kSceneReply), this);
    SendQuery();
}

void EnterStage::OnShutdown() {
    // The dialog's callbacks capture this state, so it is withdrawn before the state shuts down.
    m_failure.Withdraw();
    GameState::OnShutdown();
}

void EnterStage::SendQuery() {
    PacketBase packet(network::opcode::kReqEnterStage, 0);
    SendPacket(packet);
}

void EnterStage::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != kSceneReply || m_delegate == nullptr) {
        return;
    }
    const int sceneId = static_cast<int>(packet.GetSubCmd());
    if (sceneId != 0) {
        // The parent may replace this state here; nothing follows.
        m_delegate->ChangeState("stage", sceneId, 0);
        return;
    }
    ModalAlertDialog::EndNotify();
    m_failure.Show([this] { SendQuery(); });
}
