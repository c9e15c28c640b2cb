#pragma once

#include <string>

#include "game/GameState.h"
#include "game/GameStateManager.h"

namespace velta {

// The root state of the web games: opens the game "velta3" as its one child and passes what it does not
// handle up to Game. The back key and the background and foreground actions do nothing here.
class Module : public GameState, public GameState::IDelegate {
public:
    // The launch text ("Velta|...") is read by nobody.
    Module(GameState::IDelegate* parent, const std::string& param);

    void OnInit() override;
    void OnShutdown() override;

    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void SendPacket(PacketBase& packet) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;

    GameState* GetChild() const { return m_children.GetGameState(); }

private:
    GameStateManager m_children;
    std::string m_first;
    std::string m_second;
};

}  // namespace velta
