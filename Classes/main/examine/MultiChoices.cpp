/*
 * Wires the layout's buttons once and then refills the same nodes for each question. A tap toggles
 * a button's digit in m_selection; confirming turns those digits back into the texts on the
 * buttons, compares them with the model's answer and hands the verdict to the delegate. Next
 * raises m_index and slides the board out to the right, and the end of that slide triggers the
 * refill, which brings it back in from the left. Once m_index has run past the group, the refill
 * reports completion instead of showing a question.
 */
#include "examine/MultiChoices.h"

#include <algorithm>

#include "base/NiPointer.h"
#include "engine/2d/Node.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineMedia.h"
#include "util/StringUtil.h"

namespace {

const char* const kLetterTask = "根据给出的字母，找出相连字母组成的最长的单词。";

}  // namespace

// The slide-out started in Next captures this as a plain pointer, so pending actions are stopped
// before the object goes.
MultiChoices::~MultiChoices() {
    if (m_rootNode) {
        m_rootNode->stopAllActions();
    }
}

bool MultiChoices::Init() {
    const int type = m_delegate->GetType();
    // Past this check the type is 5 or 6, so the rest of the class can treat "not 5" as the letter
    // board.
    if (type != 5 && type != 6) {
        m_delegate->SendError(ExamineModel::kQuestionTypeError);
        return false;
    }
    engine::Node* layout = ExamineBoardUtil::LoadLayout(type == 5 ? "multiple_choices.csb" : "multiple_choices_letter.csb");
    if (!layout) {
        return false;
    }
    m_rootNode = layout;
    // The board holds its own reference, so the layout does not depend on a parent to stay alive.
    m_rootNode->retain();
    if (auto* confirm = ExamineBoardUtil::Find<engine::ui::Widget>(m_rootNode, "btnConfirm")) {
        confirm->addClickEventListener([this](engine::Ref* sender) { OnClickConfirm(sender); });
    }
    engine::Node* container = ExamineBoardUtil::FindNode(m_rootNode, "container");
    if (auto* sound = ExamineBoardUtil::Find<engine::ui::Widget>(container, "sound")) {
        sound->addClickEventListener([this](engine::Ref* sender) { OnClickSound(sender); });
    }
    for (int i = 0; i < 10; ++i) {
        if (auto* button = ExamineBoardUtil::Find<engine::ui::Widget>(m_rootNode, "btn" + std::to_string(i))) {
            button->addClickEventListener([this](engine::Ref* sender) { OnClickAnswer(sender); });
        }
    }
    UpdateConent();
    return true;
}

void MultiChoices::UpdateConent() {
    m_sound.Stop();
    // The board is put one full width to the left, out of its resting place, and eases in to (0,
    // 0).
    m_rootNode->setPosition(engine::Vec2(-m_rootNode->getContentSize().width, 0));
    m_rootNode->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.3f, engine::Vec2(0, 0))));
    m_selection.clear();

    CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    // With three questions, index 3 means the group is finished. An empty group completes on the
    // first refill.
    if (m_index >= group.Count()) {
        NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
        m_delegate->SendComplete();
        return;
    }
    const int type = m_delegate->GetType();
    const int places = type == 5 ? 10 : 8;
    engine::Node* container = ExamineBoardUtil::FindNode(m_rootNode, "container");
    if (type == 5) {
        if (engine::Node* sound = ExamineBoardUtil::FindNode(container, "sound")) {
            sound->setVisible(false);
        }
    }
    if (auto* confirm = ExamineBoardUtil::Find<engine::ui::Widget>(m_rootNode, "btnConfirm")) {
        // OnClickConfirm switched the button off to block a second answer to the same question.
        confirm->setTouchEnabled(true);
    }
    const ExamineModel& model = *group[m_index];
    ShowQuestion(model, type);

    std::vector<std::string> options = ExamineBoardUtil::CutOptions(model.m_options, model.m_answer, places);
    std::vector<int> remaining = ExamineBoardUtil::Indices(static_cast<int>(options.size()));
    for (int i = 0; i < places; ++i) {
        auto* button = ExamineBoardUtil::Find<engine::ui::Widget>(m_rootNode, "btn" + std::to_string(i));
        if (!button) {
            continue;
        }
        auto* text = ExamineBoardUtil::Find<engine::ui::Text>(button, "txt");
        // With six options and ten places, btn0 to btn5 are shown and btn6 to btn9 are hidden.
        const bool shown = i < static_cast<int>(options.size());
        button->setVisible(shown);
        if (text) {
            text->setVisible(shown);
        }
        if (!shown) {
            continue;
        }
        button->setBright(true);
        // m_selection was emptied above, so a highlight left from the previous question has to go
        // as well, or the button would look chosen.
        button->setBrightStyle(engine::ui::Widget::BrightStyle::NORMAL);
        if (text) {
            text->setString(type == 5 ? options[ExamineBoardUtil::DrawIndex(remaining)] : options[i]);
        }
    }
}

void MultiChoices::ShowQuestion(const ExamineModel& model, int type) {
    engine::Node* container = ExamineBoardUtil::FindNode(m_rootNode, "container");
    if (!container) {
        return;
    }
    auto* text = ExamineBoardUtil::Find<engine::ui::Text>(container, "txt");
    const engine::Size size = container->getContentSize();
    // The question is set as plain text first; the cases below replace it where it is a media
    // address or a letter task.
    ExamineBoardUtil::SetText(text, model.m_question, size, false);
    if (type == 6) {
        if (text) {
            text->setString(kLetterTask);
        }
        return;
    }
    engine::Node* holder = ExamineBoardUtil::FindNode(container, "node");
    if (holder) {
        // Takes away the previous question's picture, which would otherwise stay under a text or
        // sound question.
        holder->removeAllChildren();
    }
    switch (examine::KindOf(model.m_question)) {
    case examine::MediaKind::kPicture: {
        // m_question is the picture's address here, so the caption from m_questionText takes its
        // place in the label.
        ExamineBoardUtil::SetText(text, model.m_questionText, size, true);
        const engine::Size box(size.width - 10, size.height - 10);
        engine::Sprite* sprite = ExamineBoardUtil::ShowPicture(holder, model.m_question, false, box);
        if (!model.m_questionText.empty()) {
            ExamineBoardUtil::PlaceBesideCaption(sprite, box);
        }
        break;
    }
    case examine::MediaKind::kSound:
        m_sound.Play(model.m_question);
        if (engine::Node* sound = ExamineBoardUtil::FindNode(container, "sound")) {
            // UpdateConent hid this button, so it shows only for questions that have a sound to
            // replay.
            sound->setVisible(true);
        }
        if (text) {
            text->setString("");
        }
        break;
    case examine::MediaKind::kText:
        break;
    }
}

void MultiChoices::OnClickAnswer(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button || button->getName().size() < 4) {
        return;
    }
    // The fourth character of the name is the button's digit: "btn7" gives "7". Shorter names were
    // turned away above.
    const std::string number = button->getName().substr(3, 1);
    auto chosen = std::find(m_selection.begin(), m_selection.end(), number);
    if (chosen == m_selection.end()) {
        button->setBrightStyle(engine::ui::Widget::BrightStyle::HIGHLIGHT);
        m_selection.push_back(number);
    } else {
        button->setBrightStyle(engine::ui::Widget::BrightStyle::NORMAL);
        // The others keep their order: taking "3" out of 0, 3, 5 leaves 0, 5, and choosing "3"
        // again puts it last.
        m_selection.erase(chosen);
    }
}

void MultiChoices::OnClickConfirm(engine::Ref* sender) {
    if (!m_delegate) {
        return;
    }
    CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    if (m_index < 0 || m_index >= group.Count()) {
        return;
    }
    if (auto* confirm = dynamic_cast<engine::ui::Widget*>(sender)) {
        confirm->setTouchEnabled(false);  // until the next question
    }
    const ExamineModel& model = *group[m_index];
    const bool joined = m_delegate->GetType() == 5;
    std::vector<std::string> expected;
    StringUtil::Split(model.m_answer, "|", expected);
    std::string given;
    bool wrong = false;
    // Each chosen text strikes one entry off the expected list, and the answer is right if nothing
    // was unmatched and nothing is left over. For the answer "a|b", choosing b then a sends "b|a"
    // with 1, while choosing only a leaves b over and sends 0. The picking order shapes the given
    // text, not the verdict.
    for (const std::string& number : m_selection) {
        auto* text = ExamineBoardUtil::Find<engine::ui::Text>(
            ExamineBoardUtil::FindNode(m_rootNode, "btn" + number), "txt");
        const std::string value = text ? text->getString() : std::string();
        given = given.empty() ? value : given + (joined ? "|" : "") + value;
        auto found = std::find(expected.begin(), expected.end(), value);
        if (found != expected.end()) {
            expected.erase(found);
        } else {
            wrong = true;
        }
    }
    NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
    m_delegate->SendAnswer(model.m_id, !wrong && expected.empty() ? 1 : 0, given);
}

void MultiChoices::OnClickSound(engine::Ref*) { m_sound.Replay(); }

void MultiChoices::Next() {
    if (!m_rootNode) {
        return;
    }
    // The index moves at once but the old question stays on screen until the slide ends, when the
    // callback refills the board.
    ++m_index;
    m_rootNode->runAction(engine::Sequence::create(
        {engine::EaseBackIn::create(
             engine::MoveTo::create(0.3f, engine::Vec2(m_rootNode->getContentSize().width + 10, 0))),
         engine::CallFunc::create([this] { OnCompleteMoveQuestionAction(); })}));
}

void MultiChoices::NextGroup() {
    // Next adds one, so the new group starts at question 0.
    m_index = -1;
    Next();
}

void MultiChoices::OnCompleteMoveQuestionAction() {
    // The delegate may have gone while the slide was running, and the refill cannot work without
    // it.
    if (m_delegate) {
        UpdateConent();
    }
}

void MultiChoices::Dispose() {
    if (m_rootNode) {
        // Stopped before the base class disposes of the board, so the slide's callback cannot run
        // on a disposed one.
        m_rootNode->stopAllActions();
    }
    ExamineBasic::Dispose();
}
