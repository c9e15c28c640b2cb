/*
 * Turns finger drags into answers: a derived board registers its items with Listen and SetHome and
 * names its targets. One touch handler then moves the item, lights the targets under it, has the
 * derived board judge a drop, sends the item home and reports to the delegate. A drop on a target
 * switches m_dragging off and Next or NextGroup switches it on again, so no second drop counts
 * until the frame has moved on.
 */
#include "examine/ExamineDragBoard.h"

#include "base/NiPointer.h"
#include "engine/2d/Node.h"
#include "examine/ExamineBoardUtil.h"

namespace {

const int kLiftedZOrder = 100;

}  // namespace

bool ExamineDragBoard::AddLayout(const std::string& file) {
    m_layout = ExamineBoardUtil::LoadLayout(file);
    if (!m_layout) {
        return false;
    }
    m_rootNode = engine::Node::create();
    m_rootNode->retain();
    m_rootNode->addChild(m_layout);
    return true;
}

engine::ui::Widget* ExamineDragBoard::LayoutWidget(const std::string& name) const {
    return ExamineBoardUtil::Find<engine::ui::Widget>(m_layout, name);
}

// Call it while the item still has its own z-order: the value read here is what SetButtonGoBack
// restores after a lift. A null item, as LayoutWidget gives for a missing name, is skipped.
void ExamineDragBoard::Listen(engine::ui::Widget* item) {
    if (!item) {
        return;
    }
    item->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { ButtonTouchEvent(sender, type); });
    m_items.push_back(item);
    m_zOrders[item] = item->getLocalZOrder();
}

// Subtracting half the size takes the anchor to be in the middle: a target at (200, 100) sized 80
// by 40 covers (160, 80) to (240, 120). Positions are compared as they stand, so items and targets
// must share one coordinate space.
engine::Rect ExamineDragBoard::HitRect(const engine::Node* target) const {
    const engine::Vec2 p = target->getPosition();
    const engine::Size s = target->getContentSize();
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}

engine::ui::Widget* ExamineDragBoard::TargetAt(const engine::Vec2& at) const {
    for (engine::ui::Widget* target : Targets()) {
        if (HitRect(target).containsPoint(at)) {
            return target;
        }
    }
    return nullptr;
}

void ExamineDragBoard::CheckButtonMoveCollision(const engine::Vec2& at) {
    for (engine::ui::Widget* target : Targets()) {
        target->setBrightStyle(HitRect(target).containsPoint(at) ? engine::ui::Widget::BrightStyle::HIGHLIGHT
                                   : engine::ui::Widget::BrightStyle::NORMAL);
    }
}

void ExamineDragBoard::SetAnswerButtonNormal() {
    for (engine::ui::Widget* target : Targets()) {
        target->setBrightStyle(engine::ui::Widget::BrightStyle::NORMAL);
    }
}

void ExamineDragBoard::SetButtonGoBack(engine::ui::Widget* item) {
    auto home = m_homes.find(item);
    if (home != m_homes.end()) {
        item->setPosition(home->second);
    }
    if (!m_keepsLiftedOrder) {
        auto z = m_zOrders.find(item);
        if (z != m_zOrders.end()) {
            item->setLocalZOrder(z->second);
        }
    }
}

void ExamineDragBoard::ButtonTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* item = dynamic_cast<engine::ui::Widget*>(sender);
    if (m_disposed || !item || !m_delegate || (m_keepsLiftedOrder && !m_dragging)) {
        return;
    }
    using Type = engine::ui::Widget::TouchEventType;
    switch (type) {
    case Type::BEGAN:
        item->setLocalZOrder(kLiftedZOrder);
        break;
    case Type::MOVED:
        if (m_dragging && item->getParent()) {
            // The finger is in world space; the item stands in its parent's.
            item->setPosition(item->getParent()->convertToNodeSpace(item->getTouchMovePosition()));
            CheckButtonMoveCollision(item->getPosition());
        }
        break;
    case Type::ENDED: {
        if (!m_dragging) {
            break;
        }
        // Looked up before SetButtonGoBack, which changes the position this test reads.
        engine::ui::Widget* target = TargetAt(item->getPosition());
        Drop drop;
        if (target) {
            m_dragging = false;
            drop = CheckButtonEndCollision(item, target);
        }
        SetButtonGoBack(item);
        SetAnswerButtonNormal();
        // Sent last, with the item already home, because the frame may call Next or NextGroup on
        // this board before SendAnswer returns.
        if (target) {
            NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
            m_delegate->SendAnswer(drop.id, drop.right ? 1 : 0, drop.given);
        }
        break;
    }
    case Type::CANCELED:
        SetButtonGoBack(item);
        SetAnswerButtonNormal();
        break;
    }
}

void ExamineDragBoard::Next() {
    if (!m_delegate) {
        return;
    }
    m_dragging = true;
    // Nothing in this class lowers m_itemsLeft; the derived board must do so for each item it
    // places.
    if (m_itemsLeft <= 0) {
        NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
        m_delegate->SendComplete();
    }
}

void ExamineDragBoard::NextGroup() {
    if (!m_delegate || !m_layout) {
        return;
    }
    m_dragging = true;
    InitQuestion();
}

void ExamineDragBoard::StopListening() {
    for (engine::ui::Widget* item : m_items) {
        item->addTouchEventListener(nullptr);
    }
    // The destructor runs this again after Dispose; the emptied list keeps that run from touching
    // widgets the root may no longer hold.
    m_items.clear();
}

void ExamineDragBoard::Dispose() {
    m_disposed = true;
    StopListening();
    m_homes.clear();
    m_layout = nullptr;
    ExamineBasic::Dispose();
}
