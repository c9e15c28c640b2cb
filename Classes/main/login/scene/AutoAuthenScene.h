#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"

// The waiting screen with its animation while a remembered or given account signs in by itself.
class AutoAuthenScene : public engine::Layer {
public:
    // The scene is empty when the layer cannot be made.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(AutoAuthenScene)

    bool init() override;
    std::string getDescription() const override { return "AutoAuthenScene"; }

protected:
    AutoAuthenScene() = default;
};
