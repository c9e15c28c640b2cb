#pragma once

#include <string>

#include "game/GameState.h"
#include "game/GameStateManager.h"

namespace mathlogic {

// Math logic: an empty module. It takes part in the state tree but shows nothing, sends nothing and opens no
// child; nothing it is asked reaches its parent, so neither "Exit" nor the back key leaves it.
class Module : public GameState, public GameState::IDelegate {
public:
    // The launch text is read by nobody.
    Module(GameState::IDelegate* parent, const std::string& param);

    void SendPacket(PacketBase& packet) override;
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;

    GameState* GetChild() const { return m_states.GetGameState(); }

private:
    GameStateManager m_states;
};

}  // namespace mathlogic
