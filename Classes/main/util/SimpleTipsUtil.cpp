/*
 * Shows a short text on a coloured box through one node that is kept and reused. The node carries
 * its own countdown, which takes it off the screen and lets go of it. A tip created earlier than
 * that empties the node and starts the countdown afresh.
 */
#include "util/SimpleTipsUtil.h"

#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/nodes/DrawNode.h"
#include "engine/ui/nodes/Label.h"

namespace {

// Retained while held.
engine::DrawNode* s_pTip = nullptr;

void ForgetTip() {
    if (s_pTip) {
        // Released at the end of the pass: this may run inside the tip's own action.
        s_pTip->autorelease();
        s_pTip = nullptr;
    }
}

}  // namespace

engine::DrawNode* SimpleTipsUtil::GetTipNode() { return s_pTip; }

void SimpleTipsUtil::CreateTips(const std::string& text, int, engine::Node* parent, const engine::Color4F& colour) {
    engine::Director* director = engine::Director::getInstance();
    if (!parent) {
        parent = director->getRunningScene();
    }
    if (!parent) {
        return;
    }
    engine::Label* label = engine::Label::createWithSystemFont(text, "", 36);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Text measuring 100 by 40 gives a box of 120 by 60, drawn below from (-60, -30) to (60, 30)
    // around the node's origin, where the label is centred too.
    const engine::Size box(label->getContentSize().width + 20, label->getContentSize().height + 20);

    if (s_pTip) {
        if (s_pTip->getParent()) {
            s_pTip->removeFromParent();
            // The old countdown has to end with the old text; left running, it would take the new
            // one away early.
            s_pTip->stopAllActions();
        }
        s_pTip->removeAllChildren();
        // The earlier box would show around a shorter text.
        s_pTip->clear();
    } else {
        s_pTip = engine::DrawNode::create();
        // This reference keeps the node alive while it is detached from one parent and not yet
        // added to the next.
        s_pTip->retain();
        s_pTip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    engine::DrawNode* tip = s_pTip;
    tip->drawSolidRect(engine::Vec2(-box.width / 2, -box.height / 2), engine::Vec2(box.width / 2, box.height / 2),
                       colour);
    tip->addChild(label);
    const engine::Size visible = director->getVisibleSize();
    tip->setPosition(visible.width / 2, visible.height / 2);
    tip->runAction(engine::Sequence::create({
        engine::DelayTime::create(kShowSeconds),
        engine::CallFunc::create([tip] {
            // Acts only while this node is still the one held.
            if (tip != s_pTip) {
                return;
            }
            tip->removeFromParent();
            ForgetTip();
        }),
    }));
    parent->addChild(tip);
}
