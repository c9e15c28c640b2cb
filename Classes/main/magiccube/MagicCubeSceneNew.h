#pragma once

#include "magiccube/MagicCubeScene.h"

namespace magiccube {

// The view of the animated quiz stage (scene 100015).
class MagicCubeSceneNew : public MagicCubeScene {
public:
    class IDelegate : public MagicCubeScene::IDelegate {
    public:
        // Leaves the whole module.
        virtual void Exit() = 0;

    protected:
        ~IDelegate() = default;
    };

    // Gold won in the game just played.
    virtual void AddGold(int gold) = 0;

protected:
    MagicCubeSceneNew() = default;
};

}  // namespace magiccube
