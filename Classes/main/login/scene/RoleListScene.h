#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"

// A one-line waiting screen for the role list; nothing creates it.
class RoleListScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(RoleListScene)

    bool init() override;
    std::string getDescription() const override { return "RoleListScene"; }

protected:
    RoleListScene() = default;
};
