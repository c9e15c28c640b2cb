#pragma once

#include "base/NiPointer.h"
#include "game/GameState.h"

// Holds the one current child of a composite state.
class GameStateManager {
public:
    GameStateManager() = default;
    // Releases the current state without shutting it down.
    virtual ~GameStateManager() = default;

    GameStateManager(const GameStateManager&) = delete;
    GameStateManager& operator=(const GameStateManager&) = delete;

    // Shuts the current state down, takes next and initialises it. Setting the current state again shuts
    // it down and initialises it again. A replaced state is released at the end of the engine pass, since
    // the call often comes from inside one of its own callbacks.
    void SetGameState(NiPointer<GameState> next);
    void Shutdown() { SetGameState(nullptr); }

    GameState* GetGameState() const { return m_current; }

private:
    NiPointer<GameState> m_current;
};
