/*
 * Turns a list of grade labels into one reported choice, using nothing but an index in between.
 * create builds the picker through init, which wires the confirm and back buttons and then starts
 * the guide on the loaded layout. SetGradeList writes each button's position in m_labels into the
 * button, a tap copies that number to m_chosen, and confirm uses it to look the label up again for
 * the delegate.
 */
#include "stage/teaching/SelectGradeUI.h"

#include <algorithm>
#include <new>

#include "engine/ui/media/MessageBox.h"
#include "engine/ui/widgets/Button.h"
#include "game/ReleaseAfterPass.h"
#include "stage/teaching/TeachingLayouts.h"

using teaching::Find;

SelectGradeUI* SelectGradeUI::create() {
    SelectGradeUI* ui = new (std::nothrow) SelectGradeUI();
    if (!ui || !ui->init()) {
        // Nothing has been autoreleased at this point, so a failed init has to be undone by a
        // direct delete.
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    return ui;
}

SelectGradeUI::~SelectGradeUI() {
    if (m_guide) {
        m_guide->release();
    }
}

bool SelectGradeUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    AddNode();
    m_guide = TeacherGuideStep::StartFor(this, kGuideTask, m_root);
    return true;
}

engine::ui::Widget* SelectGradeUI::GetGradeButton(int j) const {
    return Find<engine::ui::Widget>(m_root, "Grade_" + std::to_string(j + 1));
}

void SelectGradeUI::AddNode() {
    m_root = teaching::LoadLayout("SelectGradeUI.csb");
    if (!m_root) {
        return;
    }
    if (auto* confirm = Find<engine::ui::Widget>(m_root, "ConfirmButton")) {
        confirm->addClickEventListener([this](engine::Ref* sender) { OnClickConfirm(sender); });
    }
    if (auto* back = Find<engine::ui::Widget>(m_root, "BackButton")) {
        back->addClickEventListener([this](engine::Ref* sender) { OnClickBack(sender); });
    }
    addChild(m_root);
}

void SelectGradeUI::SetGradeList(const CUtlVector<std::string>& labels) {
    m_labels.AddVectorToTail(labels);
    // With 4 labels shown is 4, so buttons 0 to 3 appear and 4 and 5 are hidden; with 8 labels it
    // is capped at 6.
    const int shown = std::min(m_labels.Count(), kButtons);
    for (int j = 0; j < kButtons; ++j) {
        engine::ui::Widget* button = GetGradeButton(j);
        if (!button) {
            continue;
        }
        button->setVisible(j < shown);
        if (j >= shown) {
            continue;
        }
        teaching::SetIntData(button, j);
        if (auto* titled = dynamic_cast<engine::ui::Button*>(button)) {
            titled->setTitleText(m_labels[j]);
        }
        button->addClickEventListener([this](engine::Ref* sender) { OnClickGrade(sender); });
    }
}

void SelectGradeUI::OnClickGrade(engine::Ref* sender) {
    if (auto* button = dynamic_cast<engine::Node*>(sender)) {
        m_chosen = teaching::IntData(button);
        SetButtonBright(m_chosen);
    }
    StepGuide();
}

void SelectGradeUI::SetButtonBright(int index) {
    for (int j = 0; j < kButtons; ++j) {
        if (engine::ui::Widget* button = GetGradeButton(j)) {
            button->setBright(j != index);
        }
    }
}

void SelectGradeUI::OnClickConfirm(engine::Ref*) {
    if (m_chosen == -1) {
        engine::MessageBox(kNoChoice, kNoChoiceTitle);
        return;
    }
    // Removal from the parent can drop the last reference while the button's callback is still
    // running, so the picker is held before anything else happens.
    HoldUntilPassEnd(this);
    if (m_delegate && m_labels.IsValidIndex(m_chosen)) {
        m_delegate->OnSelectGrade(m_labels[m_chosen]);
    }
    StepGuide();
    // The delegate has already run by now and may have taken the picker off its parent itself.
    if (getParent()) {
        removeFromParent();
    }
}

void SelectGradeUI::OnClickBack(engine::Ref*) {
    HoldUntilPassEnd(this);
    if (getParent()) {
        removeFromParent();
    }
}

void SelectGradeUI::StepGuide() {
    if (m_guide) {
        m_guide->DoNextStep();
    }
}
