#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/EditBox.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"

namespace logintest {

// The first edit box below the named node (the forms put unnamed boxes into "Node_Name" and its kin).
inline engine::ui::EditBox* BoxIn(const std::string& name) {
    engine::Node* node = engine::testing::findNode(name);
    if (!node) {
        return nullptr;
    }
    if (auto* box = dynamic_cast<engine::ui::EditBox*>(node)) {
        return box;
    }
    for (engine::Node* child : node->getChildren()) {
        if (auto* box = dynamic_cast<engine::ui::EditBox*>(child)) {
            return box;
        }
    }
    return nullptr;
}

// Typing goes through the kit: into the first visible box below the named node.
using engine::testing::typeInto;

// The text of a named text node, or "<none>".
inline std::string TextOf(const std::string& name, engine::Node* root = nullptr) {
    std::string text;
    engine::Node* node = engine::testing::findNode(name, root);
    return node && engine::testing::nodeText(node, &text) ? text : "<none>";
}

inline bool Visible(const std::string& name, engine::Node* root = nullptr) {
    engine::Node* node = engine::testing::findNode(name, root);
    return node && node->isVisible();
}

// A fresh engine with a 1136 x 640 view and the app's resources found as at start-up; a screen's scene runs
// after Show.
class LoginSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("res/");
        engine::testing::installView({1136, 640}, {1136, 640});
        engine::testing::clearMessageBoxes();
    }
    void TearDown() override {
        ResourceUtil::setFileNamePath("");
        AppSettings::Reset();
    }

    // Runs the scene (replacing the one shown) and delivers its enter.
    static engine::Scene* Show(engine::Scene* scene) {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        engine::testing::runPasses(1);
        return scene;
    }
    // A scene of nothing, so that the screen shown before exits.
    static void Leave() { Show(engine::Scene::create()); }

    engine::testing::EngineScope engine_;
};

}  // namespace logintest
