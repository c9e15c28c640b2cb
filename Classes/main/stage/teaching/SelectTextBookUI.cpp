/*
 * Lets the user pick one edition name out of a list of buttons built at run time. init loads the
 * layout and starts the guide; SetEditionList then replaces the names and rebuilds the rows. Each
 * button carries its index into m_names, which a tap uses both to dim the button and to copy the
 * name to m_chosen. Confirm hands that copy to the delegate before the picker leaves its parent.
 */
#include "stage/teaching/SelectTextBookUI.h"

#include <new>

#include "engine/ui/media/MessageBox.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "game/ReleaseAfterPass.h"
#include "stage/teaching/TeachingLayouts.h"

using teaching::Find;

SelectTextBookUI* SelectTextBookUI::create() {
    SelectTextBookUI* ui = new (std::nothrow) SelectTextBookUI();
    if (!ui || !ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    return ui;
}

SelectTextBookUI::~SelectTextBookUI() {
    if (m_guide) {
        m_guide->release();
    }
}

bool SelectTextBookUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    AddNode();
    m_guide = TeacherGuideStep::StartFor(this, kGuideTask, m_root);
    return true;
}

engine::ui::ListView* SelectTextBookUI::GetList() const { return Find<engine::ui::ListView>(m_root, "btn_listview"); }

void SelectTextBookUI::AddNode() {
    m_root = teaching::LoadLayout("SelectTextBookUI.csb");
    if (!m_root) {
        return;
    }
    if (engine::ui::ListView* list = GetList()) {
        list->setBackGroundColorOpacity(0);
        list->setBounceEnabled(true);
        list->setClippingEnabled(true);
        // The list lets touches through, as do the buttons built later, so a drag that starts on a
        // button can still scroll.
        list->setSwallowTouches(false);
    }
    if (auto* confirm = Find<engine::ui::Widget>(m_root, "ConfirmButton")) {
        confirm->addClickEventListener([this](engine::Ref* sender) { OnClickConfirm(sender); });
    }
    if (auto* back = Find<engine::ui::Widget>(m_root, "BackButton")) {
        back->addClickEventListener([this](engine::Ref* sender) { OnClickBack(sender); });
    }
    addChild(m_root);
}

void SelectTextBookUI::SetEditionList(const CUtlVector<std::string>& names) {
    m_names.RemoveAll();
    m_names.AddVectorToTail(names);
    UpdateEditionListUI();
}

void SelectTextBookUI::UpdateEditionListUI() {
    engine::ui::ListView* list = GetList();
    if (!list) {
        return;
    }
    list->removeAllItems();
    engine::ui::Layout* row = nullptr;
    // i stays the index into m_names even when an entry gets no button, so the stored number still
    // leads to the right name.
    for (int i = 0; i < m_names.Count(); ++i) {
        auto* button = teaching::TakeOut<engine::ui::Button>(teaching::LoadLayout("TextBookNode.csb"), "Button_1");
        if (!button) {
            continue;
        }
        const engine::Size size = button->getContentSize();
        const engine::Vec2 anchor = button->getAnchorPoint();
        button->setTitleText(m_names[i]);
        button->setSwallowTouches(false);
        button->addClickEventListener([this](engine::Ref* sender) { OnClickTextBookButton(sender); });
        teaching::SetIntData(button, i);
        // Puts the button's lower left corner at the row's origin whatever its anchor: a 300 by 80
        // button anchored at 0.5, 0.5 goes to 150, 40.
        button->setPosition(engine::Vec2(size.width * anchor.x, size.height * anchor.y));
        // Even indices open a row and odd ones join it; the test for a null row covers a first
        // entry that got no button. For a width of 300 the row is 640 wide, and the second button
        // spans 320 to 620.
        if (i % 2 == 0 || !row) {
            row = engine::ui::Layout::create();
            row->setContentSize(engine::Size(2 * size.width + 40, size.height));
            list->pushBackCustomItem(row);
        } else {
            button->setPositionX(button->getPositionX() + size.width + 20);
        }
        row->addChild(button);
    }
    list->refreshView();
}

void SelectTextBookUI::OnClickTextBookButton(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Without a delegate the tap chooses nothing, yet the guide still moves on.
    if (m_delegate && button) {
        const int index = teaching::IntData(button);
        UpdateButtonBright(index);
        if (m_names.IsValidIndex(index)) {
            m_chosen = m_names[index];
        }
    }
    StepGuide();
}

void SelectTextBookUI::UpdateButtonBright(int index) {
    engine::ui::ListView* list = GetList();
    if (!list) {
        return;
    }
    // Buttons sit one level below the list items, so the rows have to be walked first; an index
    // that matches none of them lights them all.
    for (engine::ui::Widget* row : list->getItems()) {
        for (engine::Node* child : row->getChildren()) {
            if (auto* button = dynamic_cast<engine::ui::Widget*>(child)) {
                button->setBright(teaching::IntData(button) != index);
            }
        }
    }
}

void SelectTextBookUI::OnClickConfirm(engine::Ref*) {
    // The name itself serves as the mark of a choice, so an edition with an empty name counts as
    // not chosen.
    if (m_chosen.empty()) {
        engine::MessageBox(kNoChoice, kNoChoiceTitle);
        return;
    }
    // Held first, because the removal below can drop the last reference while this callback is
    // still on the stack.
    HoldUntilPassEnd(this);
    if (m_delegate) {
        m_delegate->OnSelectEdition(m_chosen);
    }
    StepGuide();
    if (getParent()) {
        removeFromParent();
    }
}

void SelectTextBookUI::OnClickBack(engine::Ref*) {
    HoldUntilPassEnd(this);
    if (getParent()) {
        removeFromParent();
    }
}

void SelectTextBookUI::StepGuide() {
    if (m_guide) {
        m_guide->DoNextStep();
    }
}
