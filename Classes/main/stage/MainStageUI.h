#pragma once

#include "stage/ui/MainUI.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
}

// The hub's HUD: the shared HUD, whose button 0 opens the help window. Engine thread.
class MainStageUI : public MainUI {
public:
    static constexpr int kHelpButton = 0;

    static MainStageUI* createUI(IDelegate* delegate);
    explicit MainStageUI(IDelegate* delegate) : MainUI(delegate) {}

    void onClickButton(int index) override;
};

// How the hub is played, sliding in from above; the close button removes only it. Engine thread.
class HelpUI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kFolder = "help";
    static constexpr const char* kLayout = "HelpUI.csb";
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kSlideFrom = 300.0f;

    // Built and put on the running scene; null when it cannot be built or nothing runs.
    static HelpUI* createUI();
    ENGINE_CREATE_FUNC(HelpUI)
    bool init() override;

    void OnClickClose(engine::Ref* sender);
    // The timeline that runs on the node plays from its first frame.
    void PlayWalkAnim(engine::Node* node);
    // The node's timeline plays "stop", looping. Nothing calls it.
    void PlayStopAnim(engine::Node* node);
    // Nothing binds them: the first button and picture switched by a value.
    void OnClick(engine::Ref* sender);
    void SetContent(int value);

    engine::Node* GetRoot() const { return m_root; }

protected:
    HelpUI() = default;

private:
    engine::Node* m_root = nullptr;
};
