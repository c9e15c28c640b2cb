/*
 * Slides a popup's root node between its place one window width to the right and x = 0. ShowAction
 * brings it in, HideAction sends it out and then calls the subclass's Exit. m_shown and m_leaving
 * decide which touches and calls still count.
 */
#include "tolvane/SlidingPopup.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"
#include "engine/ui/widgets/ListView.h"

namespace tolvane {

namespace {
constexpr float kCloseLeftOf = 300.0f;
}

void SlidingPopup::PlaceRoot(engine::Node* root) {
    m_root = root;
    if (m_root) {
        m_root->setPosition(engine::Vec2(engine::Director::getInstance()->getWinSize().width, 0));
        addChild(m_root);
    }
}

void SlidingPopup::StyleList(engine::ui::ListView* list) {
    list->setScrollBarEnabled(true);
    list->setBounceEnabled(true);
    list->setClippingEnabled(true);
    list->setScrollBarOpacity(50);
    list->setScrollBarColor(engine::Color3B(82, 76, 61));
    list->setScrollBarWidth(8);
}

bool SlidingPopup::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_shown && !m_leaving && touch->getLocation().x < kCloseLeftOf) {
        m_wrapper->SetListView(nullptr);
        HideAction();
    }
    return true;
}

void SlidingPopup::ShowAction() {
    if (!m_root || m_leaving) {
        return;
    }
    // The root overshoots to x = -100 and settles at 0. m_shown turns true only after both moves,
    // so a touch during the slide-in does not close the popup.
    m_root->runAction(engine::Sequence::create({engine::MoveTo::create(0.3f, engine::Vec2(-100, 0)),
                                                engine::MoveTo::create(0.15f, engine::Vec2(0, 0)),
                                                engine::CallFunc::create([this] { m_shown = !m_leaving; })}));
}

void SlidingPopup::HideAction() {
    // Nothing here resets m_leaving: a popup leaves once, and Exit is not started twice.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    m_shown = false;
    if (!m_root) {
        Exit();
        return;
    }
    // A slide-in still running would pull against the slide-out.
    m_root->stopAllActions();
    const float width = engine::Director::getInstance()->getWinSize().width;
    m_root->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.3f, engine::Vec2(width, 0)), engine::CallFunc::create([this] { Exit(); })}));
}

}  // namespace tolvane
