#pragma once

#include "base/NiPointer.h"
#include "game/GameState.h"
#include "stage/Player.h"
#include "stage/PlayerManager.h"

// The base state of every 2D stage. Here it holds its scene id and its player list. Engine thread.
class BasicStage : public GameState {
public:
    BasicStage(GameState::IDelegate* delegate, int sceneId);
    ~BasicStage() override;

    // Takes the player out of the stage's list.
    void RemovePlayer(NiPointer<Player>& player);

    int GetSceneId() const { return m_sceneId; }
    PlayerManager& GetPlayerManager() { return m_playerManager; }

private:
    int m_sceneId;
    PlayerManager m_playerManager;
};
