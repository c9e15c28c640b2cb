/*
 * Runs a drag board where items are sorted into categories. Init gathers the layout's buttons by
 * number and remembers where the items stood; InitQuestion then fills them from the delegate's
 * current group, shuffles their places and sets out one target for each category it can seat.
 * Items and targets carry the category id as int data and the category text as a key, and a drop
 * is judged by comparing the keys. m_itemsLeft counts the placeable items still on the board and
 * falls with each right drop.
 */
#include "examine/ClassifyUI.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Button.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/ExamineMedia.h"
#include "util/CUtlMap.h"

namespace {

// The "txt" label of an item or a target, made at its centre once.
engine::Label* TextLabel(engine::Node* holder) {
    if (auto* label = dynamic_cast<engine::Label*>(holder->getChildByName("txt"))) {
        return label;
    }
    engine::Label* label = engine::Label::createWithSystemFont("", "", 32);
    label->setName("txt");
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(engine::Vec2(holder->getContentSize().width / 2, holder->getContentSize().height / 2));
    holder->addChild(label);
    return label;
}

// The map's order: ascending, so that an in-order walk in InitQuestion meets the category ids from
// low to high.
bool CategoryLess(const int& a, const int& b) { return a < b; }

}  // namespace

// A wrong question type goes to the delegate as an error and still returns true; false is kept for
// a layout that cannot be loaded. The positions have to be recorded before InitQuestion, which
// moves the items.
bool ClassifyUI::Init() {
    if (m_delegate->GetType() != 14) {
        m_delegate->SendError(ExamineModel::kQuestionTypeError);
        return true;
    }
    if (!AddLayout("classify.csb")) {
        return false;
    }
    for (int i = 0; i < kItems; ++i) {
        engine::ui::Widget* item = LayoutWidget(ExamineBoardUtil::Numbered("Button_%d", i));
        if (item) {
            item->setLocalZOrder(1);
            Listen(item);
            TextLabel(item);
            if (!item->getChildByName("icon")) {
                engine::Node* icon = engine::Node::create();
                icon->setName("icon");
                icon->setPosition(engine::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
                item->addChild(icon);
            }
        }
        // A missing widget is pushed as null, and its position as a zero vector, so that the index
        // stays the number in the layout's name across the lists.
        m_items.push_back(item);
        m_positions.push_back(item ? item->getPosition() : engine::Vec2());
    }
    for (int i = 0; i < kTargets; ++i) {
        engine::ui::Widget* target = LayoutWidget(ExamineBoardUtil::Numbered("ButtonA_%d", i));
        if (target) {
            target->setLocalZOrder(1);
            target->setVisible(false);
            target->setPositionX(-100);
            TextLabel(target);
        }
        m_targets.push_back(target);
    }
    m_dragging = true;
    InitQuestion();
    return true;
}

void ClassifyUI::InitQuestion() {
    const CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    const int shown = std::min(group.Count(), kItems);
    // Places are drawn from the first shown positions only: with 6 items they land on places 0 to
    // 5 in random order, and places 6 to 8 stay empty.
    std::vector<int> places = ExamineBoardUtil::Indices(shown);
    CUtlMap<int, std::string> categories(CategoryLess);
    for (int i = 0; i < kItems; ++i) {
        engine::ui::Widget* item = m_items[i];
        if (!item) {
            continue;
        }
        if (i >= shown) {
            item->setVisible(false);
            continue;
        }
        const ExamineModel& model = *group[i];
        item->setVisible(true);
        // The first item of an id gives the category its text; later items with the same id do not
        // change it.
        if (categories.Find(model.m_id) == categories.InvalidIndex()) {
            categories.Insert(model.m_id, model.m_answer);
        }
        engine::Node* icon = item->getChildByName("icon");
        engine::Label* text = TextLabel(item);
        text->setString(model.m_question);
        ExamineBoardUtil::SetIntData(item, model.m_id);
        // The key is what CheckButtonEndCollision compares, so it has to be the answer and not the
        // question shown on the item.
        ExamineBoardUtil::SetKey(dynamic_cast<engine::ui::Button*>(item), model.m_answer);
        if (icon) {
            icon->removeAllChildren();
        }
        if (examine::IsPicture(model.m_question)) {
            text->setVisible(false);
            // The icon node was created without a size of its own, so the box is taken from the
            // item, 5 units in on each side. The picture is not centred by ShowPicture because the
            // icon already stands in the item's middle.
            const engine::Size box(item->getContentSize().width - 10, item->getContentSize().height - 10);
            ExamineBoardUtil::ShowPicture(icon, model.m_question, false, box);
        } else {
            text->setVisible(true);
        }
        const int place = ExamineBoardUtil::DrawIndex(places);
        item->setPosition(m_positions[place]);
        // The home has to follow the drawn place, not the item's number in the layout.
        SetHome(item, m_positions[place]);
    }

    // Targets: the categories in ascending id order, at most four; the rest hidden and out of the hit test.
    m_used.clear();
    const float width = engine::Director::getInstance()->getWinSize().width;
    const int count = categories.Count();
    std::vector<int> targeted;
    int j = 0;
    for (auto at = categories.FirstInorder(); at != categories.InvalidIndex() && j < kTargets;
         at = categories.NextInorder(at)) {
        engine::ui::Widget* target = m_targets[j];
        // Counted before the null check, so a missing target uses up its category; the items of
        // that category are then left out of m_itemsLeft.
        ++j;
        if (!target) {
            continue;
        }
        target->setVisible(true);
        // j is already one ahead here, which keeps the targets off the window's edge: with a width
        // of 1200 and 3 categories they stand at 300, 600 and 900.
        target->setPositionX(width / (count + 1) * j);
        ExamineBoardUtil::SetIntData(target, categories.Key(at));
        TextLabel(target)->setString(categories.Element(at));
        // A target is only a place to drop on and takes no touches itself.
        target->setTouchEnabled(false);
        ExamineBoardUtil::SetKey(dynamic_cast<engine::ui::Button*>(target), categories.Element(at));
        m_used.push_back(target);
        targeted.push_back(categories.Key(at));
    }
    // Goes on where the walk stopped: with 2 categories, targets 2 and 3 are hidden and moved off
    // to the left.
    for (int i = j; i < kTargets; ++i) {
        if (m_targets[i]) {
            m_targets[i]->setVisible(false);
            m_targets[i]->setPositionX(-100);
        }
    }
    // Only the items whose category got a target can be placed.
    m_itemsLeft = 0;
    for (int i = 0; i < shown; ++i) {
        if (m_items[i] && std::find(targeted.begin(), targeted.end(), group[i]->m_id) != targeted.end()) {
            ++m_itemsLeft;
        }
    }
}

void ClassifyUI::SetButtonGoBack(engine::ui::Widget* item) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(item)) {
        button->setZoomScale(1.0f);
    }
    ExamineDragBoard::SetButtonGoBack(item);
}

// Called with an item and the target it was dropped on. The reported id is the target's category,
// not the item's, and the given answer is the item's label text, which for a picture is its hidden
// URL. A right item disappears and is counted off; a wrong one is left as it is here.
ExamineDragBoard::Drop ClassifyUI::CheckButtonEndCollision(engine::ui::Widget* item, engine::ui::Widget* target) {
    Drop drop;
    drop.id = ExamineBoardUtil::IntData(target);
    drop.given = TextLabel(item)->getString();
    auto* itemButton = dynamic_cast<engine::ui::Button*>(item);
    auto* targetButton = dynamic_cast<engine::ui::Button*>(target);
    drop.right = itemButton && targetButton && itemButton->getTitleText() == targetButton->getTitleText();
    if (drop.right) {
        --m_itemsLeft;
        item->setVisible(false);
    }
    return drop;
}
