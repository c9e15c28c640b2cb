/*
 * Shows the settings: two sound switches, a grade picker and a way to sign in again. The switches
 * write to SoundConfigUtil at the click, while the arrows change only m_grade and its text.
 * OnClickBtn stores the grade and closes the window. On the next opening init prefers that stored
 * grade to the player's own. OnClickCancel clears the saved login and sends the game state back to
 * the sign-in.
 */
#include "stage/ui/SettingupUI.h"

#include <new>

#include "base/Spew.h"
#include "chat/VoiceUtil.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "login/AccountSave.h"
#include "player/Actor.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

namespace {

constexpr const char* kLayout = "settingup/settingup.csb";

// Hooks up a button by name; if the layout has no such button, the handler is dropped.
void OnClick(engine::Node* root, const char* name, engine::ui::Widget::ClickCallback click) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(root->findChildByName(name))) {
        button->addClickEventListener(std::move(click));
    }
}

}  // namespace

SettingupUI* SettingupUI::createUI() {
    auto* window = new (std::nothrow) SettingupUI();
    return PlaceOnRunningScene(window) ? window : nullptr;
}

const char* SettingupUI::GradeLabel(int grade) {
    static const char* const labels[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
    // The table has six labels, so kMinGrade and kMaxGrade must stay within 1 and 6. A grade
    // outside the range reads as the first label.
    return grade >= kMinGrade && grade <= kMaxGrade ? labels[grade - 1] : labels[0];
}

SettingupUI::SettingupUI() : m_grade(kMinGrade), m_root(nullptr) {}

bool SettingupUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayout);
    if (!root) {
        Warning("SettingupUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(root);

    if (auto* box = dynamic_cast<engine::ui::CheckBox*>(root->findChildByName("boxBackground"))) {
        // Set before the listener is attached, so showing the current setting cannot write it
        // back.
        box->setSelected(SoundConfigUtil::IsMusicEnable());
        box->addEventListener(
            [this](engine::Ref* sender, engine::ui::CheckBox::EventType event) { OnClickBackground(sender, event); });
    }
    if (auto* box = dynamic_cast<engine::ui::CheckBox*>(root->findChildByName("boxEffect"))) {
        box->setSelected(SoundConfigUtil::IsSoundEnable());
        box->addEventListener(
            [this](engine::Ref* sender, engine::ui::CheckBox::EventType event) { OnClickEffect(sender, event); });
    }

    // A stored text is taken as it stands, without a range test (a non-number is 0).
    const std::string stored = engine::KeyValueStore::getInstance()->getStringForKey(kGradeKey, "");
    if (!stored.empty()) {
        m_grade = Vesk::atoi(stored.c_str());
    } else {
        Actor* actor = Game::Instance()->GetPlayer();
        // No player counts as grade 0. The player's grade is used only inside the range; otherwise
        // the picker starts at kMinGrade.
        const int grade = actor ? actor->GetGrade() : 0;
        m_grade = grade >= kMinGrade && grade <= kMaxGrade ? grade : kMinGrade;
    }

    OnClick(root, "btnLeft", [this](engine::Ref* sender) { OnClickLeft(sender); });
    OnClick(root, "btnRight", [this](engine::Ref* sender) { OnClickRight(sender); });
    OnClick(root, "btnCancel", [this](engine::Ref* sender) { OnClickCancel(sender); });
    OnClick(root, "btn", [this](engine::Ref* sender) { OnClickBtn(sender); });

    // Must come before ShowGrade, which does nothing while m_root is null. The tree itself is held
    // as a child of the window.
    m_root = root;
    ShowGrade();
    return true;
}

void SettingupUI::OnClickBackground(engine::Ref*, engine::ui::CheckBox::EventType event) {
    // Takes effect at once, without waiting for OnClickBtn.
    SoundConfigUtil::SetMusicEnable(event == engine::ui::CheckBox::EventType::SELECTED);
}

void SettingupUI::OnClickEffect(engine::Ref*, engine::ui::CheckBox::EventType event) {
    SoundConfigUtil::SetSoundEnable(event == engine::ui::CheckBox::EventType::SELECTED);
}

void SettingupUI::OnClickLeft(engine::Ref*) {
    // The picker stops at either end and does not wrap round; at the limit the text is left alone.
    if (m_grade > kMinGrade) {
        --m_grade;
        ShowGrade();
    }
}

void SettingupUI::OnClickRight(engine::Ref*) {
    if (m_grade < kMaxGrade) {
        ++m_grade;
        ShowGrade();
    }
}

void SettingupUI::OnClickBtn(engine::Ref*) {
    // The arrows store nothing, so a grade picked without this click is gone with the window.
    engine::KeyValueStore::getInstance()->setStringForKey(kGradeKey, std::to_string(m_grade));
    removeFromParent();
}

// The window stays: it goes with the scene that the sign-in puts in place.
void SettingupUI::OnClickCancel(engine::Ref*) {
    // The saved account and the token are cleared before the state changes, so the sign-in starts
    // with neither.
    ClearSavedAccount();
    Game::Instance()->SetLoginToken("");
    // A null game state also casts to null, so it ends in the warning like a state that is no
    // IDelegate.
    if (auto* module = dynamic_cast<GameState::IDelegate*>(Game::Instance()->GetGameState())) {
        module->ChangeState("StartLogin", 1, 0);
    } else {
        Warning("SettingupUI: no module to sign in again\n");
    }
}

void SettingupUI::ShowGrade() {
    if (!m_root) {
        return;
    }
    if (auto* text = dynamic_cast<engine::ui::Text*>(m_root->findChildByName("txtGrade"))) {
        text->setString(GradeLabel(m_grade));
    }
}

void SettingupUI::buttontouch(engine::Ref*, engine::ui::Widget::TouchEventType event) {
    if (event == engine::ui::Widget::TouchEventType::BEGAN) {
        VoiceUtil::StartListening();
    } else if (event == engine::ui::Widget::TouchEventType::ENDED) {
        VoiceUtil::StopListening();
    }
}
