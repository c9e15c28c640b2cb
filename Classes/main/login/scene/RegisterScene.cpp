#include "login/scene/RegisterScene.h"

#include "login/scene/SceneKit.h"

engine::Scene* RegisterScene::createScene(IListener* listener) {
    return MakeScene<RegisterScene>([listener](RegisterScene* layer) { layer->m_pListener = listener; });
}

bool RegisterStepScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    ChangeStep(1);
    return true;
}

void RegisterStepScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
}

void RegisterStepScene::update(float dt) {
    NiPointer<RegisterStep> step = m_spStep;
    if (step) {
        step->update(dt);
    }
}

void RegisterStepScene::ShowStep(RegisterStep* step) {
    // The old step goes first, so its node is out of the scene before the new one comes in.
    m_spStep = nullptr;
    m_spStep = step;
    if (engine::Node* node = step->InitNode()) {
        addChild(node);
    }
}

void RegisterScene::ChangeStep(int step) {
    switch (step) {
        case 0:
            if (m_pListener) {
                m_pListener->OnRegister(-1);
            }
            break;
        case 1:
            ShowStep(new RegisterStep1(this));
            break;
        case 2:
            ShowStep(new RegisterStep2(this));
            break;
        case 3:
            ShowStep(new RegisterStep3(this));
            break;
        case 4:
            if (m_pListener) {
                m_pListener->OnRegister(0);
            }
            break;
        default:
            break;
    }
}

bool RegiesterPanel::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    engine::Node* root = loginscene::LoadLayout("RegisterPanel.csb");
    if (root) {
        addChild(root);
    }
    loginscene::OnClick(root, "Button_1", [this] {
        if (getParent()) {
            removeFromParent();
        }
    });
    return true;
}
