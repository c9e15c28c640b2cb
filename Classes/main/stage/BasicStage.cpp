#include "stage/BasicStage.h"

BasicStage::BasicStage(GameState::IDelegate* delegate, int sceneId)
    : GameState(delegate), m_sceneId(sceneId) {}

BasicStage::~BasicStage() = default;

void BasicStage::RemovePlayer(NiPointer<Player>& player) {
    m_playerManager.RemovePlayer(player);
}
