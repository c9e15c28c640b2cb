/*
 * Shows a panel that slides in from the right with a list of unit names, and reports the tapped
 * one to the delegate. A button click only notes the button; the list's touch end decides whether
 * it was a tap or a drag, then reports the unit and closes. The layer's own touch end closes the
 * panel when the touch lies to its left and did not begin on the list. Both paths share the flag
 * m_touching, so list and buttons must let touches through.
 */
#include "classroom/SkipUnitUI.h"

#include <cstdint>
#include <new>

#include "base/Spew.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "game/ReleaseAfterPass.h"
#include "util/ResourceUtil.h"

// The delegate has to be set before FillList, which takes the names from it. Unlike the base init,
// a missing panel layout also makes creation fail, and the object is then deleted because
// autorelease has not been called.
SkipUnitUI* SkipUnitUI::createUI(IDelegate* delegate) {
    SkipUnitUI* panel = new (std::nothrow) SkipUnitUI();
    if (!panel || !panel->init()) {
        Warning("SkipUnitUI: skip_unit.csb could not be loaded\n");
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    panel->m_delegate = delegate;
    panel->FillList();
    return panel;
}

bool SkipUnitUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_panel = engine::ui::LayoutLoader::createNode("skip_unit.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_panel) {
        return false;
    }
    addChild(m_panel);
    const float y = m_panel->getPositionY();
    // Starts one panel width to the right and springs back to x = 0 within a second. The height is
    // read from the layout because MoveTo needs a full position.
    m_panel->setPositionX(kPanelWidth);
    m_panel->runAction(engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, engine::Vec2(0, y))));
    m_list = ExamineBoardUtil::Find<engine::ui::ListView>(m_panel, "container");
    if (m_list) {
        m_list->setBackGroundColorOpacity(0);
        m_list->setBounceEnabled(true);
        m_list->setSwallowTouches(false);
        m_list->setScrollBarEnabled(false);
        m_list->setClippingEnabled(true);
        m_list->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            OnListTouch(dynamic_cast<engine::ui::Widget*>(sender), static_cast<int>(type));
        });
    }
    return true;
}

void SkipUnitUI::FillList() {
    if (!m_list || !m_delegate) {
        return;
    }
    const CUtlVector<std::string>& names = m_delegate->GetUnitList();
    ResourceUtil::PuseImageSearchPath(kFolder);
    for (int i = 0; i < names.Count(); ++i) {
        engine::Node* unit = engine::ui::LayoutLoader::createNode("unit.csb");
        if (!unit) {
            // Leaves only the loop, so the search path pushed above is still popped.
            break;
        }
        engine::ui::Layout* item = engine::ui::Layout::create();
        item->setContentSize(engine::Size(310, 135));
        item->addChild(unit);
        if (auto* title = ExamineBoardUtil::Find<engine::ui::Text>(unit, "title")) {
            title->setString(names[i]);
            // size() counts bytes, not characters; in UTF-8 a Chinese character usually takes
            // three, so such names reach the smaller font sooner.
            title->setFontSize(names[i].size() < kLongName ? 30 : 24);
        }
        if (auto* button = ExamineBoardUtil::Find<engine::ui::Widget>(unit, "btn")) {
            button->addClickEventListener(
                [this](engine::Ref* sender) { m_tappedButton = dynamic_cast<engine::ui::Widget*>(sender); });
            button->setSwallowTouches(false);
            // Keeps the index in the delegate's list, which differs from the row because rows are
            // inserted in reverse.
            button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        }
        // Inserting at the front puts the first unit at the bottom: A, B, C appear from top to
        // bottom as C, B, A. The jump to the bottom below therefore starts the view at the first
        // unit.
        m_list->insertCustomItem(item, 0);
    }
    ResourceUtil::PopImageSearchPath();
    m_list->refreshView();
    m_list->jumpToBottom();
}

void SkipUnitUI::OnListTouch(engine::ui::Widget* list, int type) {
    using Type = engine::ui::Widget::TouchEventType;
    switch (static_cast<Type>(type)) {
    case Type::BEGAN:
        m_touching = true;
        break;
    case Type::MOVED:
        if (list && list->getTouchMovePosition().distance(list->getTouchBeganPosition()) > kDragDistance) {
            // Stays set until the touch ends, so moving back to the starting point does not turn a
            // drag into a tap again.
            m_dragged = true;
        }
        break;
    case Type::ENDED:
    case Type::CANCELED: {
        engine::ui::Widget* tapped = m_tappedButton;
        const bool take = m_touching && !m_dragged && tapped;
        // Both are reset even when nothing is taken, so a dragged or cancelled touch leaves no
        // button for the next one. m_touching is left alone because onTouchEnded still has to read
        // it.
        m_tappedButton = nullptr;
        m_dragged = false;
        if (!take || !m_delegate) {
            break;
        }
        const int index = static_cast<int>(reinterpret_cast<intptr_t>(tapped->getUserData()));
        const CUtlVector<std::string>& names = m_delegate->GetUnitList();
        if (index >= 0 && index < names.Count()) {
            // Copied because the callback may change the delegate's list; the hold covers a
            // callback that removes this panel.
            const std::string name = names[index];
            HoldUntilPassEnd(this);
            m_delegate->OnUnitSelected(name);
            OnClose();
        }
        break;
    }
    }
}

void SkipUnitUI::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const bool fromList = m_touching;
    m_touching = false;
    if (fromList) {
        return;
    }
    const float width = engine::Director::getInstance()->getWinSize().width;
    if (touch->getLocation().x < width - kPanelWidth) {
        OnClose();
    }
}

void SkipUnitUI::OnClose() {
    // A second call during the slide does nothing, so the removal is scheduled once.
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (!m_panel) {
        removeFromParent();
        return;
    }
    // Ends the opening movement if it is still running; otherwise two actions would set the
    // panel's position at the same time.
    m_panel->stopAllActions();
    const float y = m_panel->getPositionY();
    m_panel->runAction(engine::Sequence::create({engine::MoveTo::create(0.3f, engine::Vec2(kPanelWidth, y)),
                                                 engine::CallFunc::create([this] { removeFromParent(); })}));
}
