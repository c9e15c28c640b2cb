/*
 * Builds the quiz HUD from its one layout and turns a click on the close button into a call to the
 * delegate.
 */
#include "magiccube/MagicCubeUI.h"

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"

MagicCubeUI* MagicCubeUI::createUI(IDelegateCube* delegate) {
    MagicCubeUI* hud = new MagicCubeUI(delegate);
    // A failed HUD is deleted directly, as it has not yet been given to the autorelease pool.
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    hud->autorelease();
    return hud;
}

bool MagicCubeUI::init() {
    // Not the base's set-up: that one builds the world HUD's panels.
    if (!engine::Node::init()) {
        return false;
    }
    m_root = engine::ui::LayoutLoader::createNode(kLayout);
    if (m_root == nullptr) {
        Warning("MagicCubeUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(m_root);
    if (auto* close = dynamic_cast<engine::ui::Button*>(m_root->findChildByName("btnClose"))) {
        close->addClickEventListener([this](engine::Ref* sender) { onClickClose(sender); });
    }
    return true;
}

void MagicCubeUI::onClickClose(engine::Ref* /*sender*/) {
    // Works from a local copy, so no member is touched after the call, which may take this HUD
    // away. A second click finds null and does nothing.
    IDelegateCube* delegate = m_cubeDelegate;
    m_cubeDelegate = nullptr;
    if (delegate) {
        delegate->ExitMagicCubeScene();
    }
}
