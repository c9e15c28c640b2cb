#pragma once

#include "game/GameState.h"
#include "stage/EnterSceneFailure.h"

// The stage state's first child: asks the server which scene the player is in and has the parent make
// that scene's stage. A refused query offers a new one, or leaving the module. Engine thread.
class EnterStage : public GameState {
public:
    EnterStage(GameState::IDelegate* delegate, int sceneId);
    ~EnterStage() override;

    void OnInit() override;
    void OnShutdown() override;
    // 0x145A01: the sub-command is the scene id, 0 when the server refused.
    void OnPacketArrived(PacketBase& packet) override;

    void SendQuery();
    // The scene it was asked for; the query does not send it.
    int GetSceneId() const { return m_sceneId; }
    const EnterSceneFailure& GetFailure() const { return m_failure; }

private:
    int m_sceneId;
    EnterSceneFailure m_failure;
};
