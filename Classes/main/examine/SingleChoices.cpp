/*
 * Runs a group of single-answer questions on one answer panel that is refilled for each question.
 * Init loads the panels and shows the first question; a tap goes through OnClickAnswer to the
 * delegate, whose call to Next or NextGroup slides the panel out, and the end of that slide brings
 * UpdateConent, which refills it and slides it back in. m_index is the place in the delegate's
 * current group, and running past its end reports completion. The panel pointers are borrowed from
 * the root node, so actions must be stopped and pointers cleared before the board goes.
 */
#include "examine/SingleChoices.h"

#include <vector>

#include "base/NiPointer.h"
#include "engine/2d/Node.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineMedia.h"

namespace {

// Null marks a type this board does not handle, which Init reports as an error. For type 4 this is
// only the question panel; Init loads the passage separately.
const char* LayoutOfType(int type) {
    switch (type) {
    case 0:
        return "single_choices_answer_image.csb";
    case 1:
        return "single_choices_answer_v.csb";
    case 2:
        return "single_choices_answer_h.csb";
    case 3:
        return "single_choices_answer_multi.csb";
    case 4:
        return "single_choices_content_q.csb";
    default:
        return nullptr;
    }
}

// Leaves a margin inside a box: 200 by 100 becomes 190 by 90.
engine::Size LessTen(const engine::Size& size) { return engine::Size(size.width - 10, size.height - 10); }

}  // namespace

// The slide's callback holds a bare pointer to the board, so running actions must end before the
// board does.
SingleChoices::~SingleChoices() { StopPanels(); }

// Returns false for an unknown type or a missing layout. The delegate must be set, as it is used
// here unchecked.
bool SingleChoices::Init() {
    const int type = m_delegate->GetType();
    const char* file = LayoutOfType(type);
    if (!file) {
        m_delegate->SendError(ExamineModel::kQuestionTypeError);
        return false;
    }
    m_answerPanel = ExamineBoardUtil::LoadLayout(file);
    if (type == 4) {
        m_articlePanel = ExamineBoardUtil::LoadLayout("single_choices_content.csb");
    }
    if (!m_answerPanel || (type == 4 && !m_articlePanel)) {
        return false;
    }
    m_rootNode = engine::Node::create();
    // The board's own reference; the root then keeps both panels alive as its children.
    m_rootNode->retain();
    m_rootNode->addChild(m_answerPanel);
    if (m_articlePanel) {
        // The passage comes first, so the questions stay hidden until OnClickQuiz.
        m_answerPanel->setVisible(false);
        m_rootNode->addChild(m_articlePanel);
    }
    AddEvent();
    m_answerPanel->setAnchorPoint(engine::Vec2(0.5f, 0));
    m_answerPanel->setPositionX(m_answerPanel->getContentSize().width * 0.5f);
    InitArticle();
    UpdateConent();
    return true;
}

void SingleChoices::AddEvent() {
    engine::Node* container = ExamineBoardUtil::FindNode(m_answerPanel, "container");
    if (auto* sound = ExamineBoardUtil::Find<engine::ui::Widget>(container, "sound")) {
        sound->addClickEventListener([this](engine::Ref* sender) { OnClickSound(sender); });
    }
    // Tries btn0 to btn9 for every layout; names a layout lacks are skipped.
    for (int i = 0; i < 10; ++i) {
        if (auto* button = ExamineBoardUtil::Find<engine::ui::Widget>(m_answerPanel, "btn" + std::to_string(i))) {
            button->addClickEventListener([this](engine::Ref* sender) { OnClickAnswer(sender); });
        }
    }
    if (auto* view = ExamineBoardUtil::Find<engine::ui::Widget>(m_answerPanel, "btnView")) {
        view->addClickEventListener([this](engine::Ref* sender) { OnClickView(sender); });
    }
    if (auto* quiz = ExamineBoardUtil::Find<engine::ui::Widget>(m_articlePanel, "btn")) {
        quiz->addClickEventListener([this](engine::Ref* sender) { OnClickQuiz(sender); });
    }
}

void SingleChoices::InitArticle() {
    if (!m_articlePanel) {
        return;
    }
    m_articlePanel->setAnchorPoint(engine::Vec2(0.5f, 0));
    m_articlePanel->setPositionX(m_articlePanel->getContentSize().width * 0.5f);
    auto* list = ExamineBoardUtil::Find<engine::ui::Layout>(m_articlePanel, "listView");
    if (list) {
        list->setClippingEnabled(true);
        list->setBackGroundColorOpacity(0);
    }
    auto* content = ExamineBoardUtil::Find<engine::ui::Text>(m_articlePanel, "txtContent");
    if (!content) {
        return;
    }
    CUtlVector<std::string>& texts = m_delegate->GetOtherList();
    const std::string passage = texts.Count() > 0 ? texts[0] : std::string();
    const int width = list ? static_cast<int>(list->getContentSize().width) : 0;
    const int font = static_cast<int>(content->getFontSize());
    content->setString(passage);
    const int length = content->getStringLength();
    // Characters per line; a passage too narrow or too small a font for one is one line high.
    const int perLine = font >= 2 ? width / (font / 2) : 0;
    const int lines = perLine > 0 ? (length - 1) / perLine + 1 : 1;
    // Turns off sizing by content first, so that the size set next holds and the passage wraps
    // within it.
    content->ignoreContentAdaptWithSize(false);
    content->setContentSize(engine::Size(static_cast<float>(width), static_cast<float>((font + 5) * lines)));
}

// Shows the question at m_index, or reports the end of the group. Runs from Init and after each
// slide out, so the sound of the question before is stopped first.
void SingleChoices::UpdateConent() {
    m_sound.Stop();
    const float width = m_answerPanel->getContentSize().width;
    // Starts just off the left edge: a panel 800 wide goes to -410 and slides to 400, where its
    // left edge is at 0.
    m_answerPanel->setPositionX(-(width * 0.5f) - 10);
    m_answerPanel->runAction(
        engine::EaseBackOut::create(engine::MoveTo::create(0.3f, engine::Vec2(width * 0.5f, 0))));
    m_answerEnabled = true;

    CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    // Also true at once for an empty group.
    if (m_index >= group.Count()) {
        NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
        m_delegate->SendComplete();
        return;
    }
    const ExamineModel& model = *group[m_index];
    ShowQuestion(model);
    ShowOptions(model);
}

// Clears what the last question left, then fills in the one form this question has: picture with
// optional caption, sound, or text.
void SingleChoices::ShowQuestion(const ExamineModel& model) {
    engine::Node* container = ExamineBoardUtil::FindNode(m_answerPanel, "container");
    if (!container) {
        return;
    }
    auto* sound = ExamineBoardUtil::Find<engine::Node>(container, "sound");
    engine::Node* holder = ExamineBoardUtil::FindNode(container, "node");
    auto* text = ExamineBoardUtil::Find<engine::ui::Text>(container, "txt");
    if (sound) {
        sound->setVisible(false);
    }
    if (holder) {
        holder->removeAllChildren();
    }
    const engine::Size size = container->getContentSize();
    ExamineBoardUtil::SetText(text, "", size, false);
    switch (examine::KindOf(model.m_question)) {
    case examine::MediaKind::kPicture: {
        const bool caption = !model.m_questionText.empty();
        if (caption) {
            ExamineBoardUtil::SetText(text, model.m_questionText, size, true);
        }
        engine::Sprite* sprite = ExamineBoardUtil::ShowPicture(holder, model.m_question, false, LessTen(size));
        if (caption) {
            ExamineBoardUtil::PlaceBesideCaption(sprite, LessTen(size));
        }
        break;
    }
    case examine::MediaKind::kSound:
        // The sound starts by itself; the button shown below is for hearing it again.
        m_sound.Play(model.m_question);
        if (sound) {
            sound->setVisible(true);
        }
        break;
    case examine::MediaKind::kText:
        ExamineBoardUtil::SetText(text, model.m_question, size, false);
        break;
    }
}

// The buttons are reused, so each shown one gets its look, text and picture reset. With three
// options in four places, btn3 is hidden.
void SingleChoices::ShowOptions(const ExamineModel& model) {
    const int places = m_delegate->GetType() == 3 ? 10 : 4;
    std::vector<std::string> options = ExamineBoardUtil::CutOptions(model.m_options, model.m_answer, places);
    std::vector<int> remaining = ExamineBoardUtil::Indices(static_cast<int>(options.size()));
    for (int i = 0; i < places; ++i) {
        auto* button = ExamineBoardUtil::Find<engine::ui::Widget>(m_answerPanel, "btn" + std::to_string(i));
        if (!button) {
            continue;
        }
        auto* text = ExamineBoardUtil::Find<engine::ui::Text>(button, "txt");
        if (i >= static_cast<int>(options.size())) {
            button->setVisible(false);
            if (text) {
                text->setVisible(false);
            }
            continue;
        }
        button->setVisible(true);
        button->setBright(true);
        button->setBrightStyle(engine::ui::Widget::BrightStyle::NORMAL);
        // Each shown button draws from the indices left over, which mixes the order of the
        // options.
        const std::string& option = options[ExamineBoardUtil::DrawIndex(remaining)];
        const engine::Size box = LessTen(button->getContentSize());
        if (text) {
            text->setVisible(true);
            ExamineBoardUtil::SetText(text, option, box, false);
        }
        engine::Node* holder = ExamineBoardUtil::FindNode(button, "node");
        if (holder) {
            holder->removeAllChildren();
        }
        if (examine::IsPicture(option)) {
            if (text) {
                text->setVisible(false);  // keeps the path: the option is judged by it
            }
            ExamineBoardUtil::ShowPicture(holder, option, false, box);
        }
    }
}

// Ignores taps while the panel moves or once an answer was given. The answer is judged by
// comparing the button's text with the model's answer, so the text must hold the option unchanged
// even when a picture covers it.
void SingleChoices::OnClickAnswer(engine::Ref* sender) {
    if (!m_answerEnabled || !m_answerPanel || m_answerPanel->getNumberOfRunningActions() > 0 || !m_delegate) {
        return;
    }
    CUtlVector<NiPointer<ExamineModel>>& group = m_delegate->GetList();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || m_index < 0 || m_index >= group.Count()) {
        return;
    }
    // Cleared before the delegate hears of the answer, so a second tap cannot send another;
    // UpdateConent sets it again.
    m_answerEnabled = false;
    auto* text = ExamineBoardUtil::Find<engine::ui::Text>(button, "txt");
    const std::string given = text ? text->getString() : std::string();
    const ExamineModel& model = *group[m_index];
    NiPointer<ExamineBasic> self(this);  // the frame may dispose the board
    m_delegate->SendAnswer(model.m_id, given == model.m_answer ? 1 : 0, given);
}

void SingleChoices::Next() {
    if (!m_answerPanel) {
        return;
    }
    ++m_index;
    // The extra 10 carries the panel fully past the right edge before the callback refills it, so
    // the change of question is not seen.
    const float by = engine::Director::getInstance()->getVisibleSize().width + 10;
    m_answerPanel->runAction(engine::Sequence::create(
        {engine::EaseBackIn::create(engine::MoveBy::create(0.3f, engine::Vec2(by, 0))),
         engine::CallFunc::create([this] { OnCompleteMoveQuestionAction(); })}));
}

void SingleChoices::NextGroup() {
    // Next adds one, which makes the first question of the new group index 0. The group is read
    // only after the slide, so the delegate's list must hold the new one by then.
    m_index = -1;
    Next();
}

void SingleChoices::OnCompleteMoveQuestionAction() {
    if (m_delegate) {
        UpdateConent();
    }
}

// The passage shrinks in front while the questions, back at full scale, wait behind it. Refused
// while the answer panel is still animating, since its scale is set here.
void SingleChoices::OnClickQuiz(engine::Ref*) {
    if (!m_articlePanel || !m_answerPanel || m_answerPanel->getNumberOfRunningActions() > 0) {
        return;
    }
    m_articlePanel->setLocalZOrder(1);
    m_articlePanel->runAction(engine::ScaleTo::create(0.3f, 0));
    m_answerPanel->setVisible(true);
    m_answerPanel->setScale(1);
    m_answerPanel->setLocalZOrder(0);
}

// The mirror of OnClickQuiz: the questions shrink in front and uncover the passage. m_index is
// untouched, so the child returns to the same question.
void SingleChoices::OnClickView(engine::Ref*) {
    if (!m_articlePanel || !m_answerPanel || m_articlePanel->getNumberOfRunningActions() > 0) {
        return;
    }
    m_answerPanel->setLocalZOrder(1);
    m_answerPanel->runAction(engine::ScaleTo::create(0.3f, 0));
    m_articlePanel->setVisible(true);
    m_articlePanel->setScale(1);
    m_articlePanel->setLocalZOrder(0);
}

void SingleChoices::OnClickSound(engine::Ref*) { m_sound.Replay(); }

void SingleChoices::StopPanels() {
    if (m_articlePanel) {
        m_articlePanel->stopAllActions();
    }
    if (m_answerPanel) {
        m_answerPanel->stopAllActions();
    }
    m_sound.Stop();
}

// Actions stop while the pointers are still valid; clearing them makes later calls to Next, the
// panel switches and the destructor's StopPanels skip the panels.
void SingleChoices::Dispose() {
    StopPanels();
    m_articlePanel = nullptr;
    m_answerPanel = nullptr;
    ExamineBasic::Dispose();
}
