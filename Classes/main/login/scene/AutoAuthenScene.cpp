#include "login/scene/AutoAuthenScene.h"

#include "login/scene/SceneKit.h"
#include "util/AnimUtil.h"

engine::Scene* AutoAuthenScene::createScene() { return loginscene::WrapInScene(AutoAuthenScene::create(), "AutoAuthenScene"); }

bool AutoAuthenScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    if (engine::Node* root = loginscene::LoadLayout("AutoAuthenScene.csb")) {
        AnimUtil::PlayNodeAnim(root);
        addChild(root);
    }
    return true;
}
