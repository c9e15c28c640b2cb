/*
 * Fills up to ten rows with a group of questions and judges each drop of an item onto an answer
 * target. Init gathers the widgets and their layout places once; InitQuestion then sets the rows
 * from the delegate's list and deals out the places anew. Items are not shuffled, while each
 * target moves together with its answer label. CheckButtonEndCollision compares the button titles
 * and lowers m_itemsLeft on a right drop. Rows count from 1 in widget names and from 0 in the
 * vectors.
 */
#include "examine/SortWordUI.h"

#include <algorithm>

#include "base/Spew.h"
#include "engine/2d/Node.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"

// A wrong question type is reported to the delegate yet still returns true, with no layout added
// and no rows collected; false means that the layout could not be added.
bool SortWordUI::Init() {
    if (m_delegate->GetType() != 13) {
        m_delegate->SendError(ExamineModel::kQuestionTypeError);
        return true;
    }
    if (!AddLayout("sort_word.csb")) {
        return false;
    }
    for (int n = 1; n <= kItems; ++n) {
        Row row;
        row.item = LayoutWidget(ExamineBoardUtil::Numbered("Button_%02d", n));
        row.target = LayoutWidget(ExamineBoardUtil::Numbered("ButtonA_%02d", n));
        row.label = LayoutWidget(ExamineBoardUtil::Numbered("ButtonX_%02d", n));
        Listen(row.item);
        if (row.item) {
            SetHome(row.item, row.item->getPosition());
        }
        // A widget that was not found still takes up an entry, so index n - 1 belongs to row n in
        // all three vectors.
        m_labelPlaces.push_back(row.label ? row.label->getPosition() : engine::Vec2());
        m_targetPlaces.push_back(row.target ? row.target->getPosition() : engine::Vec2());
        m_rows.push_back(row);
    }
    m_dragging = true;
    InitQuestion();
    return true;
}

void SortWordUI::InitQuestion() {
    const CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    const int shown = std::min(group.Count(), kItems);
    m_itemsLeft = shown;
    std::vector<int> places = ExamineBoardUtil::Indices(shown);
    m_groupTargets.clear();
    for (int n = 1; n <= kItems; ++n) {
        const Row& row = m_rows[n - 1];
        // With 6 questions and row 4 incomplete, min(6, 3) leaves 3 items to place; with 2
        // questions the count stays 2.
        if (!row.item || !row.target || !row.label) {
            // A layout short of a row holds no more; what it shows can all be placed.
            m_itemsLeft = std::min(m_itemsLeft, n - 1);
            break;
        }
        if (n > shown) {
            row.item->setVisible(false);
            row.target->setVisible(false);
            row.label->setVisible(false);
            continue;
        }
        const ExamineModel& model = *group[n - 1];
        row.item->setVisible(true);
        ExamineBoardUtil::SetKey(dynamic_cast<engine::ui::Button*>(row.item), model.m_answer);
        if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(row.item, ExamineBoardUtil::Numbered("Text_%02d", n))) {
            text->setScale(2);
            text->setString(model.m_question);
        }
        ExamineBoardUtil::SetIntData(row.item, model.m_id);
        SetButtonGoBack(row.item);

        row.target->setVisible(true);
        ExamineBoardUtil::SetKey(dynamic_cast<engine::ui::Button*>(row.target), model.m_answer);
        row.target->setTouchEnabled(false);
        m_groupTargets.push_back(row.target);
        if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(row.target, ExamineBoardUtil::Numbered("TextA_%02d", n))) {
            text->setString("");
            text->setScale(2);
        }

        row.label->setVisible(true);
        row.label->setTouchEnabled(false);
        if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(row.label, ExamineBoardUtil::Numbered("TextX_%02d", n))) {
            text->setString(model.m_answer);
        }
        // One draw serves both label and target, so an answer stays beside the target that takes
        // it.
        const int place = ExamineBoardUtil::DrawIndex(places);
        row.label->setPosition(m_labelPlaces[place]);
        row.target->setPosition(m_targetPlaces[place]);
    }
}

// The titles decide, not the row numbers, so two questions with the same answer accept each
// other's targets. If either widget is not a Button the drop is wrong, and without a target button
// the given answer is empty.
ExamineDragBoard::Drop SortWordUI::CheckButtonEndCollision(engine::ui::Widget* item, engine::ui::Widget* target) {
    Drop drop;
    auto* itemButton = dynamic_cast<engine::ui::Button*>(item);
    auto* targetButton = dynamic_cast<engine::ui::Button*>(target);
    drop.id = ExamineBoardUtil::IntData(item);
    drop.given = targetButton ? targetButton->getTitleText() : std::string();
    drop.right = itemButton && targetButton && itemButton->getTitleText() == drop.given;
    if (drop.right) {
        Msg("you are right\n");
        --m_itemsLeft;
        // The placed word shows in the target under the target's own number.
        const int k = static_cast<int>(std::find(m_groupTargets.begin(), m_groupTargets.end(), target) -
                                       m_groupTargets.begin()) + 1;
        // Equal answers can pair an item with another row's target, so the item's number is looked
        // up separately from the target's.
        const int n = static_cast<int>(
            std::find_if(m_rows.begin(), m_rows.end(), [item](const Row& row) { return row.item == item; }) -
            m_rows.begin()) + 1;
        auto* placed = ExamineBoardUtil::Find<engine::ui::Text>(target, ExamineBoardUtil::Numbered("TextA_%02d", k));
        auto* word = ExamineBoardUtil::Find<engine::ui::Text>(item, ExamineBoardUtil::Numbered("Text_%02d", n));
        if (placed && word) {
            placed->setString(word->getString());
        }
        item->setVisible(false);
    } else {
        Msg("you are wrong\n");
    }
    Msg("id=%d,yourAnswer=%s\n", drop.id, drop.given.c_str());
    return drop;
}
