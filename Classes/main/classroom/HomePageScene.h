#pragma once

#include <string>

#include "classroom/AnimPimo.h"
#include "engine/2d/Layer.h"
#include "game/GameState.h"
#include "util/CUtlVector.h"

namespace engine {
class ActionInterval;
class Ref;
class Scene;
namespace ui {
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine

// The one animated screen of the classroom: the home menu with its three subject buttons, the mascot and the
// activity badge, or a subject's row of feature buttons, joined by slides, flips, bounces and arcs without a
// scene change. The classroom states tell it what to show and hear its taps through the two listeners, which
// they set and clear themselves. Engine thread.
class HomePageScene : public engine::Layer, public AnimPimoManager::IDelegate {
public:
    // The classroom home state.
    class IListener {
    public:
        virtual void OnYuWen() = 0;
        virtual void OnMath() = 0;
        virtual void OnEnglish() = 0;

    protected:
        ~IListener() = default;
    };
    // The current subject page.
    class IClickListener {
    public:
        virtual void OnClickButton(engine::Ref* button) = 0;
        virtual void OnClickClose(engine::Ref* button) = 0;

    protected:
        ~IClickListener() = default;
    };

    // The scene and its layer carry this tag; the pages find the shared screen by it.
    static constexpr int kTag = 10000;
    static constexpr const char* kFolder = "classroom/homepage";
    static constexpr const char* kActivityFolder = "classroom/activity/anim";
    static constexpr float kGap = 15;

    ENGINE_CREATE_FUNC(HomePageScene)
    bool init() override;
    void onExit() override;

    // A scene tagged kTag holding a new layer tagged kTag.
    static engine::Scene* createScene();
    // The layer of the running scene when that scene is the classroom home, else null.
    static HomePageScene* Running();
    // The running home layer, or the layer of a new home scene handed to the parent; retained for the caller,
    // who releases it. `made` tells which.
    static HomePageScene* Acquire(GameState::IDelegate* parent, bool& made);

    void StartAnim();
    // A subject ("yuwen", "math", "English"): its row, after the change-over when animate is set. Any other
    // name: the home menu; without animate a shown row is put away first.
    void setStatus(const std::string& name, bool animate);
    void playPimoAnim(const std::string& name);

    // AnimPimoManager::IDelegate
    void OnAnimComplete(int number) override;

    void SetListener(IListener* listener) { m_listener = listener; }
    IListener* GetListener() const { return m_listener; }
    void SetClickListener(IClickListener* listener) { m_clickListener = listener; }
    IClickListener* GetClickListener() const { return m_clickListener; }

    // The buttons of a subject's row: its fixed features and "btn_<type>" for every video type the server
    // configuration lists for it.
    static CUtlVector<std::string> RowNames(const std::string& subject);
    // The horizontal scroll percentage that brings the name's button back into view in a row of n names
    // whose items are itemWidth wide in visibleWidth; 0 when the name is not there or the row cannot scroll.
    static float ScrollPercentFor(const CUtlVector<std::string>& names, const std::string& name, float itemWidth,
                                  float visibleWidth);
    // Kept for the whole process: the rows scroll back to the last tapped button.
    static float GetRememberedPercent();
    // Forgets the remembered scroll position and that the activity popup was shown (tests).
    static void ResetRemembered();

    // A walk from one point to another in ten steps while the node's x-scale flips; the button form or the
    // background's.
    static engine::ActionInterval* FlipWalk(const engine::Vec2& from, const engine::Vec2& to, bool buttonForm);
    // A move along a Bézier arc that rises with height and the angle (degrees).
    static engine::ActionInterval* Parabola(float t, const engine::Vec2& from, const engine::Vec2& to, float height,
                                            float angle);

    engine::Node* GetLayout() const { return m_layout; }
    engine::Node* GetRow() const { return m_row; }
    engine::ui::ListView* GetList() const { return m_list; }
    const std::string& GetSubject() const { return m_subject; }
    const CUtlVector<std::string>& GetNames() const { return m_names; }
    int GetVisibleCount() const { return m_visibleCount; }
    bool IsBusy() const { return m_busy; }
    AnimPimoManager* GetMascot() const { return m_mascot; }

    std::string getDescription() const override { return "HomePageScene"; }

protected:
    HomePageScene() = default;
    ~HomePageScene() override;

private:
    engine::Node* Ui(const std::string& name) const;
    void OnClickMenu(engine::Ref* sender, const std::string& name);
    void HideUI(const std::string& name);
    void ShowUI();
    void ShowSubjectUI(const std::string& name, bool animate);
    void MoveRowIntoList();
    void HideSubjectUI();
    void RemoveRow();
    void OnClickRowButton(engine::Ref* sender);
    void OnClickRowClose(engine::Ref* sender);
    void OnListTouch(engine::ui::Widget* list, int type);
    void InitHongbao();
    void OpenHongbao();
    void ReleaseMascot();
    // Whether the button of that subject leaves to the left while `chosen` is shown.
    static bool LeavesLeft(const std::string& button, const std::string& chosen);

    IListener* m_listener = nullptr;
    IClickListener* m_clickListener = nullptr;
    engine::Node* m_layout = nullptr;
    AnimPimoManager* m_mascot = nullptr;  // owned
    engine::Node* m_row = nullptr;
    engine::ui::ListView* m_list = nullptr;
    CUtlVector<engine::ui::Widget*> m_wrappers;  // in name order; held by the row or the list
    std::string m_subject;
    CUtlVector<std::string> m_names;
    int m_visibleCount = 0;
    CUtlVector<engine::Vec2> m_homePositions;  // "yuwen", "math", "English" as loaded
    bool m_busy = false;
    bool m_touching = false;
    bool m_dragged = false;
};
