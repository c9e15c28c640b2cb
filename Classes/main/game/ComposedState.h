#pragma once

#include <string>
#include <utility>

#include "base/NiPointer.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"

// A state that is the parent of its one current child: actions go down to the child; packets, handlers,
// scenes, commands and the names it does not know go up to its own parent; text requests are dropped.
// Engine thread.
class ComposedState : public GameState, public GameState::IDelegate {
public:
    explicit ComposedState(GameState::IDelegate* delegate) : GameState(delegate) {}

    void OnAction(const std::string& name) override {
        if (GameState* child = m_states.GetGameState()) {
            child->OnAction(name);
        }
    }
    void SendPacket(PacketBase& packet) override { GameState::SendPacket(packet); }

    void ChangeState(const std::string& name, int a, int b) override {
        if (m_delegate) {
            m_delegate->ChangeState(name, a, b);
        }
    }
    void ChangeState(const std::string& /*name*/, const std::string& /*text*/,
                     const std::string& /*extra*/) override {}
    void RunCmd(const std::string& name, int value) override {
        if (m_delegate) {
            m_delegate->RunCmd(name, value);
        }
    }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override {
        if (m_delegate) {
            m_delegate->AddPacketHandler(std::move(handler));
        }
    }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override {
        if (m_delegate) {
            m_delegate->RemovePacketHandler(std::move(handler));
        }
    }
    void ChangeScene(void* scene, int transition) override {
        if (m_delegate) {
            m_delegate->ChangeScene(scene, transition);
        }
    }

    GameState* GetCurrentState() const { return m_states.GetGameState(); }

protected:
    GameStateManager m_states;
};
