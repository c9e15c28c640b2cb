#pragma once

#include <string>

#include "game/GameState.h"
#include "game/GameStateManager.h"

namespace tolvane {

// The root state of the weekly-content module: reads the launch text and opens the past-weeks page or the
// weekly page as its one child; passes what it does not handle up to Game.
class Module : public GameState, public GameState::IDelegate {
public:
    // The launch text: "Tolvane|userId|gradeId|mode|weekId|guestFlag[|thisdayId]".
    Module(GameState::IDelegate* parent, const std::string& param);

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;

    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void SendPacket(PacketBase& packet) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;

    const std::string& GetUserId() const { return m_userId; }
    int GetGradeId() const { return m_gradeId; }
    int GetMode() const { return m_mode; }
    int GetWeekId() const { return m_weekId; }
    int GetGuestFlag() const { return m_guestFlag; }
    int GetThisdayId() const { return m_thisdayId; }
    GameState* GetChild() const { return m_children.GetGameState(); }

private:
    std::string m_userId;
    int m_gradeId = 0;
    int m_mode = 0;
    int m_weekId = 0;
    int m_guestFlag = 0;
    int m_thisdayId = 0;
    GameStateManager m_children;
};

}  // namespace tolvane
