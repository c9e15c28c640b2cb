#include "login/scene/RoleListScene.h"

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "login/scene/SceneKit.h"

namespace {

const char* const kSourcePath = "Classes/main/login/scene/RoleListScene";

}  // namespace

engine::Scene* RoleListScene::createScene() { return loginscene::WrapInScene(RoleListScene::create(), "RoleListScene"); }

bool RoleListScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    Msg("%s, %d\n", kSourcePath, 36);
    engine::Node* root = engine::ui::LayoutLoader::createNode("login/RoleScene.csb");
    if (root) {
        addChild(root);
    }
    loginscene::SetText(root, "txtMsg", "获取角色列表");
    Msg("%s, %d\n", kSourcePath, 42);
    return true;
}
