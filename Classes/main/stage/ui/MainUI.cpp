/*
 * Builds the stage HUD: two panels of numbered buttons, a corner button that slides them in and
 * out, and a chat button with a count badge. A press reads the button's number in onClick and goes
 * to the virtual onClickButton, which opens windows through a table of replaceable openers.
 * Whether the panels are out is held in m_shown and copied to the static s_shown, so the next HUD
 * starts as the last one was left. The destructor undoes only what init got as far as registering.
 */
#include "stage/ui/MainUI.h"

#include <cstdint>
#include <cstdio>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/Text.h"
#include "stage/ui/BlackBoardRank.h"
#include "stage/ui/PlayerInfoUI.h"
#include "stage/ui/ScenePlayersUI.h"
#include "stage/ui/SettingupUI.h"
#include "util/SoundConfigUtil.h"

namespace {

constexpr const char* kLayout = "ui/MainUI.csb";
constexpr const char* kClickSound = "sound/button_click.mp3";
constexpr float kPanelMargin = 85.0f;
constexpr float kPanelVShownY = 80.0f;
constexpr float kPanelSeconds = 0.15f;
constexpr float kCornerSeconds = 0.2f;
constexpr float kCornerShownRotation = -45.0f;
constexpr int kButtonCount = 8;

// The windows of this build; each puts itself on the running scene.
MainUI::WindowOpener BuiltInOpener(MainUI::Window window) {
    switch (window) {
        case MainUI::SCENE_PLAYERS_WINDOW:
            return [] { ScenePlayersUI::createUI(); };
        case MainUI::SETTINGS_WINDOW:
            return [] { SettingupUI::createUI(); };
        case MainUI::PLAYER_INFO_WINDOW:
            return [] { PlayerInfoUI::createUI(); };
        case MainUI::RANK_BOARD_WINDOW:
            return [] { BlackBoardRank::OpenOnRunningScene(); };
        // A window with no opener here gets an empty one, which Open reports instead of calling.
        default:
            return nullptr;
    }
}

// The table is built on first use, so it does not depend on the order in which static objects are
// set up. Its entries must follow the order of the Window values, because Opener uses the value as
// the index.
MainUI::WindowOpener* Openers() {
    static MainUI::WindowOpener openers[MainUI::WINDOW_COUNT] = {
        BuiltInOpener(MainUI::SCENE_PLAYERS_WINDOW), BuiltInOpener(MainUI::SETTINGS_WINDOW),
        BuiltInOpener(MainUI::PLAYER_INFO_WINDOW), BuiltInOpener(MainUI::RANK_BOARD_WINDOW)};
    return openers;
}

// Does no range check. A value from outside must be tested first, as SetWindowOpener does.
MainUI::WindowOpener& Opener(MainUI::Window window) { return Openers()[window]; }

// The number itself is stored in the pointer, which must not be followed or freed. Button 0 stores
// a null pointer, so a node without user data also reads as 0.
void* NumberData(int number) { return reinterpret_cast<void*>(static_cast<intptr_t>(number)); }
int DataNumber(const engine::Node* node) { return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())); }

}  // namespace

// Shared by all HUDs and kept for the life of the process.
int MainUI::s_shown = 0;

void MainUI::SetWindowOpener(Window window, WindowOpener opener) {
    // A window out of range is ignored. An empty opener is accepted and switches the window off.
    if (window >= 0 && window < WINDOW_COUNT) {
        Opener(window) = std::move(opener);
    }
}

void MainUI::ResetWindowOpeners() {
    for (int w = 0; w < WINDOW_COUNT; ++w) {
        Opener(static_cast<Window>(w)) = BuiltInOpener(static_cast<Window>(w));
    }
}

void MainUI::Open(Window window, const char* name) {
    // A copy: the opener may install another one.
    WindowOpener opener = Opener(window);
    if (!opener) {
        Msg("window %s is not part of this build\n", name);
        return;
    }
    opener();
}

MainUI* MainUI::createUI(IDelegate* delegate) {
    MainUI* hud = new MainUI(delegate);
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    hud->autorelease();
    return hud;
}

MainUI::MainUI(IDelegate* delegate)
    : m_shown(0),
      m_panelH(nullptr),
      m_panelV(nullptr),
      m_btnTotal(nullptr),
      m_btnChat(nullptr),
      m_delegate(delegate),
      m_updater(nullptr),
      m_countRegistered(false) {}

// Safe for a HUD whose init never ran (a derived HUD that builds its own layout).
MainUI::~MainUI() {
    if (m_updater) {
        // Shutdown comes before release because dropping this reference need not destroy the
        // updater, which must not call a HUD that is gone.
        m_updater->Shutdown();
        m_updater->release();
        m_updater = nullptr;
    }
    if (m_countRegistered) {
        ChatUIServiceUtil::Instance()->removeUpdateNewCoutCallback(this);
    }
    MessageBoxUtil::RemoveRankAskDelegate(this);
}

bool MainUI::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // Taken over before initStatus runs, which places the panels by it.
    m_shown = s_shown;
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayout);
    if (!root) {
        Warning("MainUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(root);

    m_panelH = dynamic_cast<engine::ui::Layout*>(root->findChildByName("panelH"));
    m_panelV = dynamic_cast<engine::ui::Layout*>(root->findChildByName("panelV"));
    if (m_panelH) {
        m_panelH->setBackGroundColorOpacity(0);
    }
    if (m_panelV) {
        m_panelV->setBackGroundColorOpacity(0);
        m_panelV->setVisible(false);
    }

    for (int n = 0; n < kButtonCount; ++n) {
        const std::string name = "btn" + std::to_string(n);
        engine::ui::Button* button = nullptr;
        if (m_panelV) {
            // The vertical panel is searched first, so it wins if both panels hold a button of
            // this name.
            button = dynamic_cast<engine::ui::Button*>(m_panelV->findChildByName(name));
        }
        if (!button && m_panelH) {
            button = dynamic_cast<engine::ui::Button*>(m_panelH->findChildByName(name));
        }
        if (button) {
            button->addClickEventListener([this](engine::Ref* sender) { onClick(sender); });
            button->setPressedActionEnabled(true);
            // onClick has one handler for all the buttons and tells them apart by this number.
            button->setUserData(NumberData(n));
        }
    }

    m_btnTotal = dynamic_cast<engine::ui::Button*>(root->findChildByName("btnTotal"));
    if (m_btnTotal) {
        m_btnTotal->setPressedActionEnabled(false);
        m_btnTotal->setRotation(kCornerShownRotation);
        m_btnTotal->addClickEventListener([this](engine::Ref* sender) { onClickTotal(sender); });
    }

    m_btnChat = dynamic_cast<engine::ui::Button*>(root->findChildByName("btnChat"));
    if (m_btnChat) {
        m_btnChat->addClickEventListener([this](engine::Ref* sender) { onClickChat(sender); });
    }

    // Needs the panels and the corner button, so it must follow their look-up.
    initStatus();

    m_updater = new FrameUpdater<MainUI>();
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
    // Tells the destructor that there is a callback to remove. Registration comes last because the
    // count is reported during the call, and updateChatBtn then needs m_btnChat.
    m_countRegistered = true;
    // Reports the present count at once, so the badge starts right.
    ChatUIServiceUtil::Instance()->addUpdateNewCountCallback(this);
    return true;
}

// The caller must have checked m_panelH. On a window 1136 wide with a panel 600 wide, the shown x
// is 1136 - 85 = 1051 and the hidden one 1651, beyond the right edge.
float MainUI::PanelHX(int shown) const {
    const float w = engine::Director::getInstance()->getWinSize().width;
    return shown ? w - kPanelMargin : w - kPanelMargin + m_panelH->getContentSize().width;
}

// The caller must have checked m_panelV. Hidden, the panel sits its own height below zero: one 400
// high goes to -400.
float MainUI::PanelVY(int shown) const { return shown ? kPanelVShownY : -m_panelV->getContentSize().height; }

// Puts everything in its final place at once, without the slide that onClickTotal plays.
void MainUI::initStatus() {
    if (m_panelH) {
        m_panelH->setPositionX(PanelHX(m_shown));
    }
    if (m_panelV) {
        m_panelV->setPositionY(PanelVY(m_shown));
    }
    if (m_btnTotal) {
        m_btnTotal->setRotation(m_shown ? kCornerShownRotation : 0.0f);
    }
    UpdateBtnVisible();
}

void MainUI::onClickTotal(engine::Ref*) {
    // A tap during a turn is ignored. The turn takes 0.2 s and the slides 0.15 s, so the panels
    // have normally arrived before the next tap counts and two slides do not mix.
    if (!m_btnTotal || m_btnTotal->getNumberOfRunningActions() > 0) {
        return;
    }
    if (!m_shown) {
        Msg("SHOW\n");
        m_shown = 1;
    } else {
        Msg("HIDE\n");
        m_shown = 0;
    }
    s_shown = m_shown;
    if (m_panelH) {
        m_panelH->runAction(engine::MoveTo::create(kPanelSeconds, engine::Vec2(PanelHX(m_shown), m_panelH->getPositionY())));
    }
    if (m_panelV) {
        m_panelV->runAction(engine::MoveTo::create(kPanelSeconds, engine::Vec2(m_panelV->getPositionX(), PanelVY(m_shown))));
    }
    // This turn is also the sign by which Update knows that a slide is under way.
    m_btnTotal->runAction(engine::RotateTo::create(kCornerSeconds, m_shown ? kCornerShownRotation : 0.0f));
}

void MainUI::onClick(engine::Ref* sender) {
    Msg("onClickButton\n");
    // Presses are dropped while the panels are in or sliding in, before any sound is played.
    // m_shown changes when a slide starts, so presses count again as soon as the panels begin to
    // come out.
    if (!m_shown) {
        return;
    }
    SoundConfigUtil::PlayEffect(kClickSound, nullptr);
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node) {
        onClickButton(DataNumber(node));
    }
}

// The chat window is not opened from the HUD.
void MainUI::onClickChat(engine::Ref*) {}

// Buttons 1 to 4 act here. Button 0 and 5 to 7 do nothing unless a derived HUD takes them, as
// MainButtonTeachingUI does with 0.
void MainUI::onClickButton(int number) {
    switch (number) {
        case 1:
            Open(SCENE_PLAYERS_WINDOW, "ScenePlayersUI");
            break;
        case 2:
            Open(SETTINGS_WINDOW, "SettingupUI");
            break;
        case 3:
            Open(PLAYER_INFO_WINDOW, "PlayerInfoUI");
            break;
        case 4:
            // Only asks the question. The board opens from onRankAskAgree if the player agrees.
            MessageBoxUtil::PopupRankAskDialog(this);
            break;
        default:
            break;
    }
}

void MainUI::onRankAskAgree(bool agree) {
    if (agree) {
        Open(RANK_BOARD_WINDOW, "BlackBoardRank");
    }
}

void MainUI::UpdateNewCount(int count) { updateChatBtn(count); }

// The badge and its text are found by tag and either may be missing. A count of zero or less hides
// both.
void MainUI::updateChatBtn(int count) {
    if (!m_btnChat) {
        return;
    }
    engine::Node* badge = m_btnChat->getChildByTag(kBadgeTag);
    if (!badge) {
        return;
    }
    badge->setVisible(count > 0);
    auto* text = dynamic_cast<engine::ui::Text*>(badge->getChildByTag(kBadgeTextTag));
    if (text) {
        char digits[16];
        // Counts above kBadgeMax print as kBadgeMax. Sixteen characters hold any 32-bit number
        // with its sign and the closing zero.
        std::snprintf(digits, sizeof(digits), "%d", count > kBadgeMax ? kBadgeMax : count);
        text->setString(digits);
        text->setVisible(count > 0);
    }
}

// Hides the buttons whose world x has reached kButtonHideX. The test uses world space because the
// panel moves while the buttons keep their positions inside it.
void MainUI::UpdateBtnVisible() {
    if (!m_panelH) {
        return;
    }
    for (engine::Node* child : m_panelH->getChildren()) {
        const engine::Vec2 world = m_panelH->convertToWorldSpace(child->getPosition());
        child->setVisible(world.x < kButtonHideX);
    }
}

void MainUI::Update(float) {
    // Visibility can change only while the panel moves, so the work is skipped at rest. The turn
    // outlasts the slide by 0.05 s, which leaves time for a check with the panel in its final
    // place.
    if (m_btnTotal && m_btnTotal->getNumberOfRunningActions() > 0) {
        UpdateBtnVisible();
    }
}
