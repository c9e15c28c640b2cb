/*
 * Runs a matching game on one layout whose buttons are reused from group to group. InitQuesAndAnsw
 * deals questions and answers onto random buttons, OnClickBtn gathers two taps from opposite
 * sides, and JudgementRightOrNot compares them and reports through the delegate. A button's
 * current tag tells its side, plain for an answer and raised for a question, so the tags have to
 * be put back before a new deal. Next reports completion once the found count reaches the shown
 * count.
 */
#include "examine/LinkTwoInAll.h"

#include <algorithm>

#include "base/NiPointer.h"
#include "base/Spew.h"
#include "engine/2d/Node.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"

bool LinkTwoInAll::Init() {
    if (m_delegate->GetType() != 11) {
        m_delegate->SendError(ExamineModel::kQuestionTypeError);
        return false;
    }
    m_rootNode = ExamineBoardUtil::LoadLayout("link.csb");
    if (!m_rootNode) {
        return false;
    }
    // The board takes a reference of its own, since the raw pointers in m_buttons are good only
    // while the root lives.
    m_rootNode->retain();
    // Collected while the buttons still carry their layout tags, because the deal below raises
    // some of them. A tag without a button leaves a null slot, which NextGroup skips.
    m_buttons.assign(kButtons, nullptr);
    for (int tag = 1; tag <= kButtons; ++tag) {
        m_buttons[tag - 1] = dynamic_cast<engine::ui::Button*>(m_rootNode->getChildByTag(tag));
    }
    InitQuesAndAnsw();
    return true;
}

// Looks up by the current tag: a question dealt to layout tag 5 is found under 105, and 5 finds no
// button until NextGroup restores it.
engine::ui::Button* LinkTwoInAll::ButtonByTag(int tag) const {
    return m_rootNode ? dynamic_cast<engine::ui::Button*>(m_rootNode->getChildByTag(tag)) : nullptr;
}

// Hides the root's children, labels included, so whatever a smaller group leaves unused stays out
// of sight; SetUp shows again what is dealt.
void LinkTwoInAll::InitButtons() {
    for (engine::Node* child : m_rootNode->getChildren()) {
        child->setVisible(false);
    }
}

// The label is a sibling of its button, tied to it only by name, and is created once and then
// reused by later groups. With create false a missing label gives null, which JudgementRightOrNot
// takes as nothing to judge.
engine::ui::Text* LinkTwoInAll::Label(engine::ui::Button* button, bool create) {
    const std::string name = "Text_" + button->getName();
    auto* label = dynamic_cast<engine::ui::Text*>(m_rootNode->getChildByName(name));
    if (label || !create) {
        return label;
    }
    label = engine::ui::Text::create("", "", 24);
    label->setName(name);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(button->getPosition());
    label->setAnchorPoint(button->getAnchorPoint());
    // The label takes the button's size rather than that of its text, so the centring works over
    // the whole button.
    label->ignoreContentAdaptWithSize(false);
    label->setContentSize(button->getContentSize());
    label->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    label->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    m_rootNode->addChild(label);
    return label;
}

void LinkTwoInAll::SetUp(engine::ui::Button* button, const std::string& key) {
    button->setTitleText("");
    button->setVisible(true);
    button->setHighlighted(false);
    button->addClickEventListener([this](engine::Ref* sender) { OnClickBtn(sender); });
    ExamineBoardUtil::SetKey(button, key);
    engine::ui::Text* label = Label(button, true);
    label->setString(key);
    label->setVisible(true);
}

void LinkTwoInAll::InitQuesAndAnsw() {
    InitButtons();
    const CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    // A group larger than the board is asked as far as the board holds its pairs.
    m_shown = std::min(group.Count(), kPairs);
    m_found = 0;
    // Three pairs use layout tags 1 to 6 and leave 7 to 24 hidden; twelve pairs fill the board.
    const int total = std::min(2 * m_shown, kButtons);
    Msg("temp = %d size = %d\n", total, group.Count());
    std::vector<int> free;
    for (int tag = 1; tag <= total; ++tag) {
        free.push_back(tag);
    }
    // Questions and answers draw from the same pool, so either kind can land on any tag in use.
    for (int j = 0; j < m_shown && !free.empty(); ++j) {
        const int tag = ExamineBoardUtil::DrawIndex(free);
        Msg("Question tag = %d i = %d\n", tag, j);
        if (engine::ui::Button* button = ButtonByTag(tag)) {
            SetUp(button, group[j]->m_question);
            button->setTag(tag + kQuestionTagOffset);
        }
    }
    for (int j = 0; j < m_shown && !free.empty(); ++j) {
        const int tag = ExamineBoardUtil::DrawIndex(free);
        Msg("Answer tag = %d  i = %d\n", tag, j);
        const CUtlVector<std::string>& options = group[j]->m_options;
        if (engine::ui::Button* button = ButtonByTag(tag)) {
            SetUp(button, options.Count() > 0 ? options[0] : std::string());
        }
    }
    m_enabled = true;
}

void LinkTwoInAll::ClearSelection() {
    if (engine::ui::Button* selected = ButtonByTag(m_selected)) {
        selected->setHighlighted(false);
    }
    m_selected = 0;
}

void LinkTwoInAll::OnClickBtn(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!m_enabled || !button || !m_delegate) {
        return;
    }
    const int tag = button->getTag();
    if (m_selected == 0 || m_selected == tag) {
        m_selected = tag;
        button->setHighlighted(true);
        return;
    }
    // Two tags on the same side of the offset are two questions or two answers: 104 then 107 only
    // moves the selection to 107, while 104 then 9 goes on to be judged.
    if ((m_selected > kQuestionTagOffset) == (tag > kQuestionTagOffset)) {
        ClearSelection();
        m_selected = tag;
        button->setHighlighted(true);
        return;
    }
    const int other = m_selected;
    m_selected = 0;
    JudgementRightOrNot(other, tag);
}

// Question tags run from 101 to 124 and answer tags from 1 to 24, so the larger one is the
// question whatever the order of the taps.
void LinkTwoInAll::JudgementRightOrNot(int tagA, int tagB) {
    engine::ui::Button* question = ButtonByTag(std::max(tagA, tagB));
    engine::ui::Button* answer = ButtonByTag(std::min(tagA, tagB));
    engine::ui::Text* questionLabel = question ? Label(question, false) : nullptr;
    engine::ui::Text* answerLabel = answer ? Label(answer, false) : nullptr;
    if (!questionLabel || !answerLabel) {
        return;
    }
    question->setHighlighted(false);
    answer->setHighlighted(false);
    m_recorded.push_back(tagA);
    m_recorded.push_back(tagB);
    const CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    const ExamineModel* found = nullptr;
    for (int j = 0; j < m_shown && !found; ++j) {
        if (group[j]->m_question == question->getTitleText()) {
            found = group[j];
        }
    }
    if (!found) {
        return;
    }
    const std::string given = answer->getTitleText();
    const bool right = found->m_options.Count() > 0 && found->m_options[0] == given;
    if (right) {
        // Hiding a button does not hide its label, as neither is the other's child, so all four
        // nodes are hidden.
        for (engine::Node* node : {static_cast<engine::Node*>(question), static_cast<engine::Node*>(answer),
                                   static_cast<engine::Node*>(questionLabel), static_cast<engine::Node*>(answerLabel)}) {
            node->setVisible(false);
        }
        // Counted before the answer is sent, so a Next() made from inside that call already sees
        // this pair.
        ++m_found;
    }
    NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
    m_delegate->SendAnswer(found->m_id, right ? 1 : 0, given);
    if (m_delegate) {
        m_enabled = true;
    }
}

void LinkTwoInAll::Next() {
    if (!m_delegate) {
        return;
    }
    ClearSelection();
    m_enabled = true;
    // With nothing shown both counts are 0 and equal; the first test keeps such a group from being
    // reported as complete.
    if (m_shown > 0 && m_found == m_shown) {
        NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
        m_delegate->SendComplete();
    }
}

void LinkTwoInAll::NextGroup() {
    if (!m_delegate || !m_rootNode) {
        return;
    }
    Msg("_________Next Group !!!\n");
    // Has to come before the tags are restored: a selected question is remembered as, say, 104,
    // and could not be found for clearing once its button is 4 again.
    ClearSelection();
    m_enabled = false;
    // Every button gets its layout tag back, so that the new layout finds all 24 again.
    for (int tag = 1; tag <= static_cast<int>(m_buttons.size()); ++tag) {
        if (m_buttons[tag - 1]) {
            m_buttons[tag - 1]->setTag(tag);
        }
    }
    m_recorded.clear();
    InitQuesAndAnsw();
}

void LinkTwoInAll::Dispose() {
    m_recorded.clear();
    m_buttons.clear();
    ExamineBasic::Dispose();
}
