/*
 * Provides the hub's HUD and the help window that its button 0 opens. The HUD passes other buttons
 * on to the shared HUD; the window loads its layout, slides in on the running scene and removes
 * itself when closed.
 */
#include "stage/MainStageUI.h"

#include <cstdint>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Button.h"
#include "util/ResourceUtil.h"

MainStageUI* MainStageUI::createUI(IDelegate* delegate) {
    MainStageUI* hud = new MainStageUI(delegate);
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    // From here the HUD lives only as long as something retains it, so the caller has to add it to
    // a parent soon.
    hud->autorelease();
    return hud;
}

void MainStageUI::onClickButton(int index) {
    if (index == kHelpButton) {
        HelpUI::createUI();
        return;
    }
    MainUI::onClickButton(index);
}

HelpUI* HelpUI::createUI() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    HelpUI* window = running ? HelpUI::create() : nullptr;
    if (window) {
        running->addChild(window);
    }
    return window;
}

bool HelpUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The layout's images are looked up in this folder. Each way out below pops the path again, or
    // later image lookups would still search the help folder.
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode(kLayout);
    if (m_root == nullptr) {
        ResourceUtil::PopImageSearchPath();
        Warning("HelpUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(m_root);
    if (auto* close = dynamic_cast<engine::ui::Button*>(m_root->findChildByName("btnClose"))) {
        close->addClickEventListener([this](engine::Ref* sender) { OnClickClose(sender); });
    }
    // Starts 300 units above its resting place and drops to 0 in half a second, bouncing at the
    // end.
    m_root->setPosition(0, kSlideFrom);
    m_root->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0))));
    PlayWalkAnim(m_root->getChildByName("anim"));
    ResourceUtil::PopImageSearchPath();
    return true;
}

void HelpUI::OnClickClose(engine::Ref* /*sender*/) { removeFromParent(); }

namespace {

engine::ui::Timeline* TimelineOf(engine::Node* node) {
    // The node's timeline is the action that carries the node's own tag; a null node or an action
    // of another kind gives null, and the callers then do nothing.
    return node ? dynamic_cast<engine::ui::Timeline*>(node->getActionByTag(node->getTag())) : nullptr;
}

}  // namespace

void HelpUI::PlayWalkAnim(engine::Node* node) {
    if (engine::ui::Timeline* timeline = TimelineOf(node)) {
        timeline->gotoFrameAndPlay(0);
    }
}

void HelpUI::PlayStopAnim(engine::Node* node) {
    if (engine::ui::Timeline* timeline = TimelineOf(node)) {
        timeline->play("stop", true);
    }
}

void HelpUI::OnClick(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) {
        SetContent(static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())));
    }
}

// Value 0 dims and locks the button and shows the picture; another value does the reverse.
void HelpUI::SetContent(int value) {
    if (m_root == nullptr) {
        return;
    }
    if (auto* button = dynamic_cast<engine::ui::Button*>(m_root->findChildByName("btn0"))) {
        button->setBright(value != 0);
        button->setTouchEnabled(value != 0);
    }
    if (engine::Node* image = m_root->findChildByName("image0")) {
        image->setVisible(value == 0);
    }
}
