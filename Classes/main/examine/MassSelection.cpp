/*
 * Asks the questions of a group one after another against a shared grid of shuffled answers.
 * RandomAnswer fills the grid once per group, ChangeQuestion shows the current question as text,
 * sound or picture, and OnClick compares the tapped cell's node name with the model's answer. A
 * tap locks the grid until Next moves on to the following question, whether the answer was right
 * or wrong. After the last question Next reports completion, and NextGroup starts over on the same
 * layout.
 */
#include "examine/MassSelection.h"

#include <algorithm>
#include <vector>

#include "base/NiPointer.h"
#include "engine/2d/Node.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineMedia.h"

bool MassSelection::Init() {
    const int type = m_delegate->GetType();
    if (type != 7 && type != 8) {
        return false;
    }
    // Needed by the loop over the cells and by AskedCount(), so it is set before either is used.
    m_cellCount = type == 8 ? 12 : 10;
    m_rootNode = ExamineBoardUtil::LoadLayout(type == 8 ? "answer_single_choices_word.csb"
                                                        : "answer_single_choices_image.csb");
    if (!m_rootNode) {
        return false;
    }
    m_rootNode->retain();
    m_locked = false;
    engine::Node* container = ExamineBoardUtil::FindNode(m_rootNode, "container");
    if (auto* sound = ExamineBoardUtil::Find<engine::ui::Widget>(container, "sound")) {
        sound->addClickEventListener([this](engine::Ref* sender) { OnClickSoundBtn(sender); });
    }
    for (int tag = 1; tag <= m_cellCount; ++tag) {
        if (auto* cell = dynamic_cast<engine::ui::Widget*>(m_rootNode->getChildByTag(tag))) {
            cell->addClickEventListener([this](engine::Ref* sender) { OnClick(sender); });
        }
    }
    RandomAnswer();
    ChangeQuestion(0);
    return true;
}

// Limits the questions to the cells there are: a group of 15 on the ten cells of type 7 asks the
// first 10. RandomAnswer, OnClick and Next share this limit, so each question asked has its own
// candidate in the grid.
int MassSelection::AskedCount() const {
    return m_delegate ? std::min(m_delegate->GetList().Count(), m_cellCount) : 0;
}

// Hides all cells first, so those a smaller group does not fill stay hidden, as do cells solved in
// the group before until they are dealt again. Four questions fill cells 1 to 4 with their four
// first options in random order.
void MassSelection::RandomAnswer() {
    for (int tag = 1; tag <= m_cellCount; ++tag) {
        if (engine::Node* cell = m_rootNode->getChildByTag(tag)) {
            cell->setVisible(false);
        }
    }
    CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    std::vector<std::string> candidates;
    for (int i = 0; i < AskedCount(); ++i) {
        const CUtlVector<std::string>& options = group[i]->m_options;
        candidates.push_back(options.Count() > 0 ? options[0] : std::string());
    }
    // The draw is over positions in candidates, not over the strings, so two questions with the
    // same first option still get a cell each.
    std::vector<int> remaining = ExamineBoardUtil::Indices(static_cast<int>(candidates.size()));
    for (int k = 1; k <= static_cast<int>(candidates.size()); ++k) {
        const std::string& candidate = candidates[ExamineBoardUtil::DrawIndex(remaining)];
        engine::Node* cell = m_rootNode->getChildByTag(k);
        if (!cell) {
            break;
        }
        cell->setVisible(true);
        engine::Node* holder = ExamineBoardUtil::FindNode(cell, "node");
        auto* text = ExamineBoardUtil::Find<engine::ui::Text>(cell, "txt");
        if (!holder || !text) {
            break;
        }
        holder->removeAllChildren();
        holder->setVisible(false);
        text->setVisible(false);
        const engine::Size box(cell->getContentSize().width - 10, cell->getContentSize().height - 10);
        ExamineBoardUtil::SetText(text, "", box, false);
        if (examine::IsPicture(candidate)) {
            // The encoded name goes into the cell's name, which OnClick compares; the text that
            // also receives it stays hidden behind the picture.
            const std::string name = ExamineBoardUtil::EncodedName(candidate);
            text->setString(name);
            cell->setName(name);
            holder->setVisible(true);
            ExamineBoardUtil::ShowPicture(holder, candidate, true, box);
        } else {
            text->setString(candidate);
            text->setVisible(true);
            cell->setName(candidate);
        }
    }
}

// An index outside the group returns before anything is touched, so an empty group leaves the
// question area as it is.
void MassSelection::ChangeQuestion(int index) {
    if (!m_delegate) {
        return;
    }
    CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    engine::Node* container = ExamineBoardUtil::FindNode(m_rootNode, "container");
    engine::Node* sound = ExamineBoardUtil::FindNode(container, "sound");
    engine::Node* holder = ExamineBoardUtil::FindNode(container, "node");
    auto* text = ExamineBoardUtil::Find<engine::ui::Text>(container, "txt");
    if (index < 0 || index >= group.Count() || !sound || !holder || !text) {
        return;
    }
    // Stops the sound of the question before, which would otherwise play on over a text or a
    // picture.
    m_sound.Stop();
    // Everything is hidden first and each case shows only what it needs, so nothing of the
    // previous kind of question remains.
    holder->removeAllChildren();
    holder->setVisible(false);
    text->setVisible(false);
    sound->setVisible(false);
    const engine::Size box(container->getContentSize().width - 10, container->getContentSize().height - 10);
    const ExamineModel& model = *group[index];
    switch (examine::KindOf(model.m_question)) {
    case examine::MediaKind::kText:
        ExamineBoardUtil::SetText(text, model.m_question, box, false);
        text->setVisible(true);
        break;
    case examine::MediaKind::kSound:
        // The sound plays at once when the question appears; the button is shown for hearing it
        // again.
        m_sound.Play(model.m_question);
        sound->setVisible(true);
        break;
    case examine::MediaKind::kPicture: {
        // A picture may come with a text of its own. Then both are shown, the text at size 20 and
        // the sprite moved to make room for it; without one the picture has the box to itself.
        const bool caption = !model.m_questionText.empty();
        if (caption) {
            text->setFontSize(20);
            ExamineBoardUtil::SetText(text, model.m_questionText, box, true);
            text->setVisible(true);
        }
        holder->setVisible(true);
        engine::Sprite* sprite = ExamineBoardUtil::ShowPicture(holder, model.m_question, true, box);
        if (caption) {
            ExamineBoardUtil::PlaceBesideCaption(sprite, box);
        }
        break;
    }
    }
}

void MassSelection::OnClick(engine::Ref* sender) {
    auto* cell = dynamic_cast<engine::Node*>(sender);
    if (m_locked || !cell || !m_delegate) {
        return;
    }
    CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    if (m_index < 0 || m_index >= AskedCount()) {
        return;
    }
    // Locked before the answer is sent, because a Next() made from inside SendAnswer unlocks the
    // grid, and locking afterwards would undo that.
    m_locked = true;
    const ExamineModel& model = *group[m_index];
    const std::string& name = cell->getName();
    std::string answer = model.m_answer;
    // Picture cells are named by their encoded name, so the expected answer has to be encoded
    // before the two can be equal; plain text is compared as it stands.
    if (examine::IsPicture(answer) || examine::IsPicture(name)) {
        answer = ExamineBoardUtil::EncodedName(answer);
    }
    const bool right = answer == name;
    if (right) {
        // A solved cell leaves the grid, so the choice narrows with each right answer; after a
        // wrong one the cell stays for the questions to come.
        cell->setVisible(false);
    }
    NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
    m_delegate->SendAnswer(model.m_id, right ? 1 : 0, name);
}

void MassSelection::Next() {
    if (!m_delegate) {
        return;
    }
    // Moves on after a wrong answer as well, so a question is asked once per group. With four
    // asked, the fourth call brings the index to 4 and completes the group, leaving the grid
    // locked until NextGroup.
    ++m_index;
    if (m_index < AskedCount()) {
        m_locked = false;
        ChangeQuestion(m_index);
        return;
    }
    NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
    m_delegate->SendComplete();
}

void MassSelection::NextGroup() {
    if (!m_delegate || !m_rootNode) {
        return;
    }
    // The index is reset together with showing question 0, since OnClick judges by m_index and not
    // by what is on display.
    m_index = 0;
    m_locked = false;
    RandomAnswer();
    ChangeQuestion(0);
}

void MassSelection::OnClickSoundBtn(engine::Ref*) { m_sound.Replay(); }

void MassSelection::Dispose() {
    // Stopped before the base class disposes of the rest, so that a question's sound does not
    // outlast its board.
    m_sound.Stop();
    ExamineBasic::Dispose();
}
