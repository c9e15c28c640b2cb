#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class CoverLayer;

// A dialog button's action: a member function of the target, called with the target itself.
typedef void (engine::Ref::*SEL_MenuHandler)(engine::Ref* sender);
#ifndef menu_selector
#define menu_selector(_SELECTOR) static_cast<SEL_MenuHandler>(&_SELECTOR)
#endif

// What one in-scene dialog button does when pressed: the panel disappears, the cover fades, the target's
// action runs (when there is a target and an action), and the cover goes.
class ButtonCallbackData : public engine::Ref {
public:
    static ButtonCallbackData* create(engine::Ref* target, SEL_MenuHandler selector, engine::Sprite* panel,
                                      CoverLayer* cover);
    void CloseCallback(engine::Ref* sender);
    void OnDone();

protected:
    ButtonCallbackData(engine::Ref* target, SEL_MenuHandler selector, engine::Sprite* panel, CoverLayer* cover);
    ~ButtonCallbackData() override;

private:
    void CallSelector();

    engine::Ref* m_pTarget;
    SEL_MenuHandler m_pSelector;
    engine::Sprite* m_pPanel;  // held by the cover, which holds the button
    CoverLayer* m_pCover;
};

// Dialogs drawn inside the running scene over a touch-swallowing cover, on its top layer: the dialog slot
// (Ask, Confirm, ConfirmH, Tell) and the notice slot (StartNotify, StartNotifyH) hold one each; a new one
// of a slot first closes the one there. With no running scene, or one without children, nothing is shown.
// Engine thread.
class ModalAlertDialog {
public:
    static void Ask(const std::string& message, engine::Ref* target, SEL_MenuHandler yes, SEL_MenuHandler no);
    static void Confirm(const std::string& message, engine::Ref* target, SEL_MenuHandler ok, SEL_MenuHandler cancel);
    static void ConfirmH(const std::string& message, engine::Ref* target, SEL_MenuHandler first,
                         const std::string& firstText, SEL_MenuHandler second, const std::string& secondText);
    static void Tell(const std::string& message, engine::Ref* target, SEL_MenuHandler selector,
                     const std::string& buttonText);
    // A buttonless notice; seconds > 0 closes it after that time, 0 keeps it until EndNotify.
    static void StartNotify(const std::string& message, int seconds);
    static void StartNotifyH(const std::string& message, int seconds);
    static void EndTell();
    static void EndNotify();

    // The last child of the running scene, or null.
    static engine::Node* GetCurrentSceneLayer();

    static CoverLayer* GetDialogCover();
    static CoverLayer* GetNoticeCover();
    // A cover leaving the scene: its slot is emptied.
    static void OnCoverExit(CoverLayer* cover);

    // The panel's tag and art.
    static constexpr int kPanelTag = 1234;
    static constexpr const char* kPanelWithButtons = "ModalAlert/dialogBox1.png";
    static constexpr const char* kPanelNotice = "ModalAlert/dialogBox.png";
    static constexpr const char* kButtonImage = "ModalAlert/dialogButton.png";

private:
    static CoverLayer* ShowAlert(const std::string& message, engine::Node* parent, engine::Ref* target,
                                 const std::string& firstText, SEL_MenuHandler firstSelector,
                                 const std::string& secondText, SEL_MenuHandler secondSelector, int seconds);
    static void ShowDialog(const std::string& message, engine::Ref* target, const std::string& firstText,
                           SEL_MenuHandler firstSelector, const std::string& secondText,
                           SEL_MenuHandler secondSelector);
};
