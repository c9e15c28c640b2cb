#pragma once

#include <gtest/gtest.h>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"

namespace uitest {

// A fresh engine with a 1136 x 640 view and a running, empty scene.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        engine::testing::installView(engine::Size(1136, 640), engine::Size(1136, 640));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::runPasses(1);
    }

    engine::testing::EngineScope scope;
    engine::Scene* scene = nullptr;
};

}  // namespace uitest
