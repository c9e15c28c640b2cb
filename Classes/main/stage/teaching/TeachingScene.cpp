/*
 * Builds the teaching building's view, its HUD and a pop-up helper window over the running scene.
 * The view stands between the stage and the HUD: the stage is its delegate, and it passes itself
 * as the delegate of the HUD it puts on the UI layer. A press on HUD button 0 builds the helper
 * window, while other numbers go on to the shared HUD. Objects made here are held by the node they
 * are added to, so a window closes by leaving its parent.
 */
#include "stage/teaching/TeachingScene.h"

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Widget.h"
#include "util/ResourceUtil.h"

engine::Scene* TeachingScene::createScene(TeachingScene** view, IDelegate* delegate) {
    TeachingScene* layer = TeachingScene::create();
    if (layer == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    layer->SetTeachingDelegate(delegate);
    if (view) {
        *view = layer;
    }
    scene->addChild(layer);
    return scene;
}

TeachingScene::~TeachingScene() = default;

void TeachingScene::SetTeachingDelegate(IDelegate* delegate) {
    // The pointer is kept twice: typed here for the blackboard call, and in the base for the rest.
    // Passing null therefore clears both, which TeachingStage relies on at shutdown.
    m_teachingDelegate = delegate;
    SetDelegate(delegate);
}

engine::Node* TeachingScene::LoadScene(int sceneId) {
    engine::Node* root = StageScene::LoadScene(sceneId);
    if (root == nullptr) {
        return nullptr;
    }
    // The blackboard is drawn, not pressed.
    if (auto* blackboard = dynamic_cast<engine::ui::Widget*>(m_bgLayer ? m_bgLayer->getChildByName("btn1") : nullptr)) {
        blackboard->setTouchEnabled(false);
    }
    return root;
}

void TeachingScene::LoadUI() {
    m_hud = MainButtonTeachingUI::createUI(this);
    if (m_hud && m_uiLayer) {
        m_uiLayer->addChild(m_hud);
    }
}

void TeachingScene::onClickBlackboard(engine::Ref* /*button*/) {
    if (m_teachingDelegate) {
        m_teachingDelegate->onClickBlackboardButton();
    }
}

MainButtonTeachingUI* MainButtonTeachingUI::createUI(IDelegate* delegate) {
    MainButtonTeachingUI* hud = new MainButtonTeachingUI(delegate);
    // A HUD that fails here is not yet in the autorelease pool, so it must be deleted directly.
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    hud->autorelease();
    return hud;
}

void MainButtonTeachingUI::onClickButton(int number) {
    if (number == kHelperButton) {
        BaiShiTongUI::createUI();
        return;
    }
    MainUI::onClickButton(number);
}

BaiShiTongUI* BaiShiTongUI::createUI() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    BaiShiTongUI* window = running ? BaiShiTongUI::create() : nullptr;
    // The layout is loaded by Init, a step of its own after create. A window whose Init failed is
    // not added to the scene.
    if (window == nullptr || !window->Init()) {
        return nullptr;
    }
    running->addChild(window);
    return window;
}

bool BaiShiTongUI::Init() {
    // A second call keeps the layout already loaded instead of stacking another one on it.
    if (m_root) {
        return true;
    }
    // The folder must be on the search path while the layout loads. Both ways out below pop it
    // again, and a new early return must do the same.
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayout);
    if (root == nullptr) {
        ResourceUtil::PopImageSearchPath();
        Warning("BaiShiTongUI: no layout %s\n", kLayout);
        return false;
    }
    if (auto* close = dynamic_cast<engine::ui::Widget*>(root->findChildByName("Button_1"))) {
        close->addClickEventListener([this](engine::Ref* sender) { OnClickClose(sender); });
    }
    if (engine::Node* anim = root->findChildByName("FileNode_2")) {
        // The timeline is an action running on the node, found under the node's own tag. It
        // restarts at frame 0 and loops.
        if (auto* timeline = dynamic_cast<engine::ui::Timeline*>(anim->getActionByTag(anim->getTag()))) {
            timeline->gotoFrameAndPlay(0, true);
        }
    }
    m_root = root;
    addChild(m_root);
    ResourceUtil::PopImageSearchPath();
    return true;
}

void BaiShiTongUI::OnClickClose(engine::Ref* /*sender*/) { removeFromParentAndCleanup(true); }
