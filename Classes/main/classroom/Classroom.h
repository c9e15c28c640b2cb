#pragma once

#include <string>

#include "game/GameState.h"
#include "game/GameStateManager.h"

// A plain router of the classroom pages for a socket module: it knows the classroom home only and passes
// every other page name up. Engine thread.
class Classroom : public GameState, public GameState::IDelegate {
public:
    explicit Classroom(GameState::IDelegate* parent);
    ~Classroom() override;

    void OnInit() override;
    void OnShutdown() override;
    // Dropped: the pages under this router talk to no server socket.
    void SendPacket(PacketBase& packet) override;
    void OnAction(const std::string& name) override;

    // GameState::IDelegate
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;

    GameState* GetCurrentPage() const { return m_pages.GetGameState(); }

private:
    GameStateManager m_pages;
};
