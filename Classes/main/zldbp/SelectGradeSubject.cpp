/*
 * Shows a row of check boxes for subjects and one for grades, and turns a tap into a stored choice
 * or a state change. A box's tag is the subject or grade number, so it goes unchanged from the
 * click handler to the state, into the key-value store and on to the lobby. The screen keeps a
 * plain pointer to the state, which ClearState sets to null. While the stored guide flag reads 1,
 * a moving pointer leads from the subjects to the grades.
 */
#include "zldbp/SelectGradeSubject.h"

#include <new>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/CheckBox.h"
#include "util/GameConfigUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "zldbp/Module.h"

namespace zldbp {

namespace {

engine::Node* Pointer(engine::Node* root, const char* row) { return root ? root->getChildByName(row) : nullptr; }

// The pointer's moving picture: "<row>/FileNode_1/Image_1".
engine::Node* PointerImage(engine::Node* pointer) {
    engine::Node* file = pointer ? pointer->getChildByName("FileNode_1") : nullptr;
    return file ? file->getChildByName("Image_1") : nullptr;
}

}  // namespace

// ---- state

SelectGradeSubject::SelectGradeSubject(GameState::IDelegate* parent, int grade, int subject)
    : GameState(parent), m_grade(grade), m_subject(subject) {}

// The screen gets its marks later, in its own onEnter, by asking this state for the subject and
// grade it was built with.
void SelectGradeSubject::OnInit() {
    GameState::OnInit();
    m_screen.Show(m_delegate, UI::createScene(this), &UI::ClearState);
}

void SelectGradeSubject::OnShutdown() {
    m_screen.Release();
    GameState::OnShutdown();
}

// Stored at once, even if no grade follows; m_subject is what OnGradeSelected searches with.
void SelectGradeSubject::OnSubjectSelected(int subject) {
    m_subject = subject;
    engine::KeyValueStore::getInstance()->setIntegerForKey(kSubjectKey, subject);
}

void SelectGradeSubject::OnGradeSelected(int grade) {
    m_grade = grade;
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Written before the rooms are looked up, so the first grade tapped ends the guide even if it
    // has no rooms.
    store->setIntegerForKey(kGuideKey, 0);
    GameConfigUtil::GameLobbyRoomInfoList rooms;
    GameConfigUtil::GetGameLobbyRoomInfoListByGradeAndSubject(grade, m_subject, rooms);
    // Without rooms the child stays here to choose again. m_grade has changed by then, but the
    // stored grade is still the last one that had rooms.
    if (rooms.Count() == 0) {
        MessageBoxUtil::PopupDialog("", kNoRoomsText, "好", nullptr, nullptr);
        return;
    }
    // The lobby replaces this state: nothing of it is used after the call.
    store->setIntegerForKey(kGradeKey, grade);
    if (m_delegate) {
        m_delegate->ChangeState("StartLobby", grade, m_subject);
    }
}

// ---- screen

engine::Scene* SelectGradeSubject::UI::createScene(SelectGradeSubject* state) {
    return SceneHoldingScreen(new (std::nothrow) UI(state), "SelectGradeSubject");
}

// For a screen that is destroyed without onExit, which otherwise has released the timeline
// already.
SelectGradeSubject::UI::~UI() {
    if (m_timeline) {
        m_timeline->release();
    }
}

bool SelectGradeSubject::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The folder is on the search path just for these two loads and comes off before any branch,
    // so pushes and pops stay paired.
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("zjili_xuanze.csb");
    m_timeline = engine::ui::LayoutLoader::createTimeline("zhili_xingxing.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_timeline) {
        // Held by the screen until RunGuide gives it to a node; onExit or the destructor gives
        // this reference back.
        m_timeline->retain();
    }
    if (m_root) {
        addChild(m_root);
    } else {
        Warning("SelectGradeSubject: zjili_xuanze.csb is missing\n");
    }
    return true;
}

void SelectGradeSubject::UI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // A node can enter more than once; the boxes are wired and marked the first time.
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    for (const char* row : {"Node_1", "Node_2"}) {
        engine::Node* boxes = m_root->getChildByName(row);
        if (!boxes) continue;
        // Character 5 is the digit after "Node_": '1' means subjects, '2' means grades.
        const bool subjects = row[5] == '1';
        for (engine::Node* child : boxes->getChildren()) {
            auto* box = dynamic_cast<engine::ui::CheckBox*>(child);
            if (!box) continue;
            // Selecting and unselecting alike: a second tap on the chosen box chooses it again.
            box->addEventListener([this, box, subjects](engine::Ref*, engine::ui::CheckBox::EventType) {
                if (subjects) {
                    onSubjectClick(box);
                } else {
                    onGradeClick(box);
                }
            });
        }
    }
    if (m_state) {
        SelectSubject(m_state->GetSubject());
        SelectGrade(m_state->GetGrade());
    }
    if (GuideRuns()) {
        // With grades numbered from 1, no box carries tag 0, so this clears the grade mark and
        // leaves that choice to the child.
        SelectGrade(0);
        RunGuide(Pointer(m_root, "kemu"));
    }
}

void SelectGradeSubject::UI::onExit() {
    if (m_timeline) {
        m_timeline->release();
        m_timeline = nullptr;
    }
    SwallowTouchLayerColor::onExit();
}

bool SelectGradeSubject::UI::GuideRuns() const {
    // A missing key reads as 1: the guide runs until OnGradeSelected writes 0.
    return engine::KeyValueStore::getInstance()->getIntegerForKey(kGuideKey, 1) == 1;
}

void SelectGradeSubject::UI::RunGuide(engine::Node* pointer) {
    engine::Node* image = PointerImage(pointer);
    if (!pointer || !image) {
        return;
    }
    pointer->setVisible(true);
    if (m_timeline) {
        image->stopAllActions();
        image->runAction(m_timeline);
        m_timeline->gotoFrameAndPlay(0, true);
    }
}

void SelectGradeSubject::UI::StopGuide(engine::Node* pointer) {
    if (!pointer) {
        return;
    }
    pointer->setVisible(false);
    if (engine::Node* image = PointerImage(pointer)) {
        image->stopAllActions();
    }
}

// Makes a row of independent check boxes act as one choice: tag 3 marks the box tagged 3 and
// unmarks its neighbours, whatever the tap itself toggled.
void SelectGradeSubject::UI::Select(const char* row, int tag) {
    engine::Node* boxes = m_root ? m_root->getChildByName(row) : nullptr;
    if (!boxes) {
        return;
    }
    for (engine::Node* child : boxes->getChildren()) {
        if (auto* box = dynamic_cast<engine::ui::CheckBox*>(child)) {
            box->setSelected(box->getTag() == tag);
        }
    }
}

void SelectGradeSubject::UI::SelectSubject(int subject) { Select("Node_1", subject); }

void SelectGradeSubject::UI::SelectGrade(int grade) { Select("Node_2", grade); }

void SelectGradeSubject::UI::onSubjectClick(engine::ui::CheckBox* box) {
    if (!m_state || !box) {
        return;
    }
    if (GuideRuns()) {
        StopGuide(Pointer(m_root, "kemu"));
        RunGuide(Pointer(m_root, "nianji"));
    }
    SelectSubject(box->getTag());
    m_state->OnSubjectSelected(box->getTag());
}

void SelectGradeSubject::UI::onGradeClick(engine::ui::CheckBox* box) {
    if (!m_state || !box) {
        return;
    }
    // Must come before OnGradeSelected, which clears the flag; asked afterwards, GuideRuns would
    // be false and the pointer would stay on screen.
    if (GuideRuns()) {
        StopGuide(Pointer(m_root, "nianji"));
    }
    SelectGrade(box->getTag());
    // Kept last, since this call may replace the state that the screen belongs to.
    m_state->OnGradeSelected(box->getTag());
}

}  // namespace zldbp
