/*
 * Keeps a state's packet handler with its parent between OnInit and OnShutdown and passes packets
 * up.
 */
#include "game/GameState.h"

#include "network/PacketHandler.h"

GameState::GameState(IDelegate* delegate) : m_delegate(delegate), m_packetHandler(new PacketHandler()) {}

GameState::~GameState() = default;

void GameState::OnInit() {
    if (m_delegate) {
        m_delegate->AddPacketHandler(m_packetHandler);
    }
}

void GameState::OnShutdown() {
    if (m_delegate) {
        m_delegate->RemovePacketHandler(m_packetHandler);
        // Cleared after the handler is withdrawn; a second shutdown or a later SendPacket then
        // does nothing.
        m_delegate = nullptr;
    }
}

void GameState::OnUpdate() {}

void GameState::OnPacketArrived(PacketBase& /*packet*/) {}

void GameState::SendPacket(PacketBase& packet) {
    if (m_delegate) {
        m_delegate->SendPacket(packet);
    }
}

void GameState::OnAction(const std::string& /*name*/) {}
