#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "game/GameState.h"
#include "game/HeldScreen.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

namespace rozodor {

// Key-value store key of the grade chosen last.
constexpr const char* kGradeKey = "RozOdorGrade";
// The stored grade, 0 when none or when it is not 1 to 6.
int StoredGrade();

// The grade choice of mental arithmetic: buttons 1 to 6, and a back button (tag 39) to the current grade,
// shown only when there is one. The grade chosen is remembered and its challenge list opens. Engine thread.
class SelectGrade : public GameState {
public:
    static constexpr const char* kFolder = "rozodor/select_grade";
    static constexpr int kBackTag = 39;

    class UI : public engine::Layer {
    public:
        // A new scene holding a new screen of the state, handed back through screen.
        static engine::Scene* createScene(SelectGrade* state);

        bool init() override;
        void onEnter() override;
        std::string getDescription() const override { return "SelectGrade"; }

        void onClick(engine::Ref* button);
        // The state lets go: the buttons do nothing from now on.
        void ClearState() { m_state = nullptr; }

    protected:
        explicit UI(SelectGrade* state) : m_state(state) {}

    private:
        engine::Node* m_root = nullptr;
        SelectGrade* m_state;
        bool m_entered = false;
    };

    SelectGrade(GameState::IDelegate* parent, int grade);

    void OnInit() override;
    void OnShutdown() override;

    // A grade of 39 means the current one. The state's last act: the parent replaces it.
    void OnGradeSelected(int grade);

    int GetGrade() const { return m_grade; }
    UI* GetScreen() const { return m_screen.As<UI>(); }

private:
    int m_grade;
    HeldScreen m_screen;
};

}  // namespace rozodor
