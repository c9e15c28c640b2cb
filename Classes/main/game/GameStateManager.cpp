/*
 * Swaps a parent's one child, shutting the old down before the new starts.
 */
#include "game/GameStateManager.h"

#include <utility>

#include "game/ReleaseAfterPass.h"

void GameStateManager::SetGameState(NiPointer<GameState> next) {
    if (m_current) {
        m_current->OnShutdown();
    }
    // Equal when a state is restarted: nothing is released then.
    if (next != m_current) {
        NiPointer<GameState> old = std::move(m_current);
        m_current = std::move(next);
        ReleaseAfterPass(std::move(old));
    }
    if (m_current) {
        m_current->OnInit();
    }
}
