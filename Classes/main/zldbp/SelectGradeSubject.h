#pragma once

#include "game/GameState.h"
#include "game/HeldScreen.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class CheckBox;
class Timeline;
}  // namespace ui
}  // namespace engine

namespace zldbp {

// The choice of subject (1 to 4) and grade (1 to 6) before the lobby, with its first-use guide. A grade
// that has rooms for the chosen subject opens the lobby and is remembered. Engine thread.
class SelectGradeSubject : public GameState {
public:
    static constexpr const char* kFolder = "vevizodizidi/subject";
    static constexpr const char* kNoRoomsText = "该学科下没有试题，请重新选择";

    class UI : public SwallowTouchLayerColor {
    public:
        // A new scene holding a new screen of the state.
        static engine::Scene* createScene(SelectGradeSubject* state);

        bool init() override;
        void onEnter() override;
        void onExit() override;
        std::string getDescription() const override { return "SelectGradeSubject"; }

        void SelectSubject(int subject);
        void SelectGrade(int grade);
        void onSubjectClick(engine::ui::CheckBox* box);
        void onGradeClick(engine::ui::CheckBox* box);
        // The state lets go: the boxes do nothing from now on.
        void ClearState() { m_state = nullptr; }

    protected:
        explicit UI(SelectGradeSubject* state) : m_state(state) {}
        ~UI() override;

    private:
        bool GuideRuns() const;
        void RunGuide(engine::Node* pointer);
        void StopGuide(engine::Node* pointer);
        void Select(const char* row, int tag);

        engine::Node* m_root = nullptr;
        engine::ui::Timeline* m_timeline = nullptr;
        SelectGradeSubject* m_state;
        bool m_entered = false;
    };

    SelectGradeSubject(GameState::IDelegate* parent, int grade, int subject);

    void OnInit() override;
    void OnShutdown() override;

    void OnSubjectSelected(int subject);
    void OnGradeSelected(int grade);

    int GetGrade() const { return m_grade; }
    int GetSubject() const { return m_subject; }

private:
    int m_grade;
    int m_subject;
    HeldScreen m_screen;
};

}  // namespace zldbp
