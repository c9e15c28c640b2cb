/*
 * Lets the child drag answers onto the targets of their questions, one model of the group per
 * pair. Init collects the widgets and their laid-out positions once; InitQuestion fills them from
 * the group and mixes the items over those positions, while the targets stay in order. Item and
 * target carry the model's question as a hidden key in their button titles, and
 * CheckButtonEndCollision judges a drop by comparing the two. Targets and HitRect supply where a
 * drop can land.
 */
#include "examine/SortImageUI.h"

#include <algorithm>

#include "base/Spew.h"
#include "engine/2d/Node.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/ExamineMedia.h"

namespace {

// The node must not be null; callers pass an item they have already found.
engine::Size LessTen(const engine::Node* node) {
    return engine::Size(node->getContentSize().width - 10, node->getContentSize().height - 10);
}

}  // namespace

bool SortImageUI::Init() {
    if (m_delegate->GetType() != 12) {
        m_delegate->SendError(ExamineModel::kQuestionTypeError);
        return true;
    }
    if (!AddLayout("sort_image.csb")) {
        return false;
    }
    for (int i = 1; i <= kItems; ++i) {
        engine::ui::Widget* item = LayoutWidget(ExamineBoardUtil::Numbered("Button_%d", i));
        Listen(item);
        m_items.push_back(item);
        // Missing widgets still get an entry, so index i - 1 means the same pair in all three
        // lists.
        m_positions.push_back(item ? item->getPosition() : engine::Vec2());
        engine::ui::Widget* target = LayoutWidget(ExamineBoardUtil::Numbered("ButtonA_%d", i));
        // Targets take no touches of their own; only the items are listened to.
        if (target) {
            target->setTouchEnabled(false);
        }
        m_targets.push_back(target);
    }
    m_dragging = true;
    InitQuestion();
    return true;
}

// Resets every pair, so it does not depend on what an earlier round left. Pairs beyond the group
// are hidden, and models beyond kItems are not shown.
void SortImageUI::InitQuestion() {
    const CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    const int shown = std::min(group.Count(), kItems);
    m_itemsLeft = shown;
    // Only the first places are dealt out: with three models, the items share positions 0 to 2 in
    // random order.
    std::vector<int> places = ExamineBoardUtil::Indices(shown);
    for (int i = 1; i <= kItems; ++i) {
        engine::ui::Widget* item = m_items[i - 1];
        engine::ui::Widget* target = m_targets[i - 1];
        if (i > shown) {
            for (engine::Node* node : {static_cast<engine::Node*>(item), static_cast<engine::Node*>(target)}) {
                if (node) {
                    node->setVisible(false);
                }
            }
            continue;
        }
        const ExamineModel& model = *group[i - 1];
        const int place = ExamineBoardUtil::DrawIndex(places);
        if (item) {
            item->setVisible(true);
            engine::Node* holder = ExamineBoardUtil::FindNode(item, "Sprite");
            if (holder) {
                holder->removeAllChildren();
                holder->setVisible(false);
            }
            auto* text = ExamineBoardUtil::Find<engine::ui::Text>(item, "Text");
            if (text) {
                // Set for pictures too, because CheckButtonEndCollision reads the answer back from
                // this text; a picture's text is scaled to 0 instead of emptied.
                text->setString(model.m_answer);
            }
            if (examine::IsPicture(model.m_answer)) {
                if (text) {
                    text->setScale(0);
                }
                if (engine::Sprite* picture = ExamineBoardUtil::ShowPicture(holder, model.m_answer, true, LessTen(item))) {
                    picture->setName(ExamineBoardUtil::Numbered("urlImage%d", i));
                }
                if (holder) {
                    holder->setVisible(true);
                }
            } else {
                if (text) {
                    text->setScale(2);
                }
            }
            ExamineBoardUtil::SetIntData(item, model.m_id);
            // The same string goes to the target below. Models with equal questions therefore
            // accept each other's items.
            ExamineBoardUtil::SetKey(dynamic_cast<engine::ui::Button*>(item), model.m_question);
            item->setPosition(m_positions[place]);
            // The home is the position drawn in this round, not the one from the layout.
            SetHome(item, m_positions[place]);
        }
        if (target) {
            target->setVisible(true);
            if (engine::Node* holder = ExamineBoardUtil::FindNode(target, "Sprite")) {
                holder->removeAllChildren();
                holder->setVisible(false);
            }
            ExamineBoardUtil::SetKey(dynamic_cast<engine::ui::Button*>(target), model.m_question);
            if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(target, "Text")) {
                // A right drop writes its answer here, so the target starts empty.
                text->setString("");
                text->setScale(2);
            }
        }
    }
}

std::vector<engine::ui::Widget*> SortImageUI::Targets() const {
    // Targets beyond the group are hidden and take no drop.
    std::vector<engine::ui::Widget*> out;
    for (engine::ui::Widget* target : m_targets) {
        if (target && target->isVisible()) {
            out.push_back(target);
        }
    }
    return out;
}

// The area is offset from the target's position and smaller than the target. At (300, 200) with
// size 120 by 60 it starts at (270, 185) and measures 40 + 60 = 100 by 20 + 30 = 50.
engine::Rect SortImageUI::HitRect(const engine::Node* target) const {
    const engine::Vec2 p = target->getPosition();
    const float w = target->getContentSize().width;
    const float h = target->getContentSize().height;
    return engine::Rect(p.x - w / 4, p.y - h / 4, w / 3 + w / 2, h / 3 + h / 2);
}

// Fills in the given answer and id before judging, so a wrong drop reports them too but leaves the
// item, the target and the count as they were. A right one shows the answer in the target and
// hides the item.
ExamineDragBoard::Drop SortImageUI::CheckButtonEndCollision(engine::ui::Widget* item, engine::ui::Widget* target) {
    Drop drop;
    auto* itemText = ExamineBoardUtil::Find<engine::ui::Text>(item, "Text");
    drop.given = itemText ? itemText->getString() : std::string();
    drop.id = ExamineBoardUtil::IntData(item);
    auto* itemButton = dynamic_cast<engine::ui::Button*>(item);
    auto* targetButton = dynamic_cast<engine::ui::Button*>(target);
    // A widget that is not a button has no title to compare, so the drop counts as wrong.
    drop.right = itemButton && targetButton && itemButton->getTitleText() == targetButton->getTitleText();
    if (!drop.right) {
        Msg("you are wrong\n");
        return drop;
    }
    Msg("you are right\n");
    --m_itemsLeft;
    if (examine::IsPicture(drop.given)) {
        // The placed picture: the item's own, shown again in the target.
        engine::Node* holder = ExamineBoardUtil::FindNode(target, "Sprite");
        ExamineBoardUtil::ShowPicture(holder, drop.given, true, LessTen(item));
        // InitQuestion left the holder hidden, so the placed picture needs it shown.
        if (holder) {
            holder->setVisible(true);
        }
    } else if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(target, "Text")) {
        text->setString(drop.given);
    }
    item->setVisible(false);
    return drop;
}
