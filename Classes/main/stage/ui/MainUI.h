#pragma once

#include <functional>
#include <string>

#include "chat/ChatUIServiceUtil.h"
#include "engine/2d/Node.h"
#include "game/FrameUpdater.h"
#include "util/MessageBoxUtil.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace engine

// The heads-up display of the world's stages: a corner button slides two button panels in and out, the
// function buttons open the social windows, and the chat button's badge shows the unread messages. The
// stages' own HUDs derive from it and answer more button numbers. Engine thread.
class MainUI : public engine::Node,
               public MessageBoxUtil::IRankAskDelegate,
               public ChatUIServiceUtil::IUpdateNewCountCallback {
public:
    // Nothing to answer: it lets a stage's view be handed to its HUD.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
    };

    // The windows the base's buttons open. A window without an opener is not part of the build: a click
    // only says so. Tests and the host may put openers of their own.
    enum Window { SCENE_PLAYERS_WINDOW, SETTINGS_WINDOW, PLAYER_INFO_WINDOW, RANK_BOARD_WINDOW, WINDOW_COUNT };
    typedef std::function<void()> WindowOpener;
    static void SetWindowOpener(Window window, WindowOpener opener);
    // Back to the built-in openers.
    static void ResetWindowOpeners();

    // The world x from which the horizontal panel's buttons hide under the corner button.
    static constexpr float kButtonHideX = 1026.0f;
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr int kBadgeTag = 11;
    static constexpr int kBadgeTextTag = 2;
    static constexpr int kBadgeMax = 99;

    static MainUI* createUI(IDelegate* delegate);

    explicit MainUI(IDelegate* delegate);
    ~MainUI() override;

    bool init() override;
    virtual void onClickButton(int number);
    void onRankAskAgree(bool agree) override;
    void UpdateNewCount(int count) override;

    void updateChatBtn(int count);
    void UpdateBtnVisible();
    // The updater's tick.
    void Update(float dt);

    int IsShown() const { return m_shown; }
    IDelegate* GetDelegate() const { return m_delegate; }

    // The state the next HUD opens in; a new process starts at 0 (tests go back to it).
    static int GetRememberedShown() { return s_shown; }
    static void ResetRememberedShown() { s_shown = 0; }

    std::string getDescription() const override { return "MainUI"; }

protected:
    void onClick(engine::Ref* sender);
    void onClickTotal(engine::Ref* sender);
    void onClickChat(engine::Ref* sender);
    void initStatus();

private:
    // Where the panels go for a state.
    float PanelHX(int shown) const;
    float PanelVY(int shown) const;
    static void Open(Window window, const char* name);

    int m_shown;
    engine::ui::Layout* m_panelH;
    engine::ui::Layout* m_panelV;
    engine::ui::Button* m_btnTotal;
    engine::ui::Button* m_btnChat;
    IDelegate* m_delegate;
    FrameUpdater<MainUI>* m_updater;
    bool m_countRegistered;

    static int s_shown;
};
