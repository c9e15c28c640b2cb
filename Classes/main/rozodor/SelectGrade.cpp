/*
 * Shows the grade buttons, stores the grade tapped and asks the parent for that grade's challenge
 * list. A tap runs from the button's tag through the screen's onClick to the state's
 * OnGradeSelected. The screen holds a plain pointer to the state, which ClearState nulls when the
 * state lets go.
 */
#include "rozodor/SelectGrade.h"

#include <new>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Widget.h"
#include "util/ResourceUtil.h"

namespace rozodor {

int StoredGrade() {
    const int grade = engine::KeyValueStore::getInstance()->getIntegerForKey(kGradeKey, 0);
    return grade >= 1 && grade <= 6 ? grade : 0;
}

// ---- state

SelectGrade::SelectGrade(GameState::IDelegate* parent, int grade) : GameState(parent), m_grade(grade) {}

void SelectGrade::OnInit() {
    GameState::OnInit();
    m_screen.Show(m_delegate, UI::createScene(this), &UI::ClearState);
}

void SelectGrade::OnShutdown() {
    m_screen.Release();
    GameState::OnShutdown();
}

void SelectGrade::OnGradeSelected(int grade) {
    // With current grade 3, tag 39 becomes 3 and goes on as if button 3 had been tapped.
    if (grade == kBackTag) {
        grade = m_grade;
    }
    if (grade < 1 || grade > 6) {
        return;  // the back button of no grade
    }
    // Stored before the change of state, so StoredGrade returns this grade at the next start of
    // the module.
    engine::KeyValueStore::getInstance()->setIntegerForKey(kGradeKey, grade);
    if (GameState::IDelegate* parent = m_delegate) {
        parent->ChangeState("SelectLeiZhu", grade, 0);
    }
}

// ---- screen

engine::Scene* SelectGrade::UI::createScene(SelectGrade* state) {
    return SceneHoldingScreen(new (std::nothrow) UI(state), "SelectGrade");
}

bool SelectGrade::UI::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("ks_xuannianji.csb");
    // Popped before the result is looked at, so that a missing layout leaves the search path
    // balanced too.
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    } else {
        Warning("SelectGrade: ks_xuannianji.csb is missing\n");
    }
    return true;
}

void SelectGrade::UI::onEnter() {
    engine::Layer::onEnter();
    if (m_entered || !m_root) {
        return;
    }
    // onEnter can run again for the same screen; the listeners are added just once.
    m_entered = true;
    for (int i = 1; i <= 7; ++i) {
        auto* button = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_" + std::to_string(i)));
        if (!button) {
            continue;
        }
        button->addClickEventListener([this](engine::Ref* sender) { onClick(sender); });
        if (i == 7) {
            button->setVisible(m_state && m_state->GetGrade() != 0);
        }
    }
}

void SelectGrade::UI::onClick(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (m_state && node) {
        // The tag itself is the grade, so the layout must give the buttons tags 1 to 6, and 39 to
        // the back button.
        m_state->OnGradeSelected(node->getTag());
    }
}

}  // namespace rozodor
