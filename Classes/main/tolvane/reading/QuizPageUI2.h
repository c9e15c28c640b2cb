#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "tolvane/reading/GuideUI.h"
#include "tolvane/reading/QuizPage.h"
#include "util/CUtlVector.h"
#include "util/SoundConfigUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
namespace ui {
class Timeline;
}
}  // namespace engine

namespace tolvane {
namespace reading {

// The celebration that ends the second-generation quiz and cards: an intro, then a button area that leaves
// through an exit animation.
class QuizPage::EndUI : public SwallowTouchLayerColor {
public:
    class IDelegate {
    public:
        virtual void Back() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kName = "quiz_end_ui";
    // The button area, in design points.
    static constexpr float kAreaX = 700, kAreaY = 230, kAreaWidth = 120, kAreaHeight = 80;

    // Autoreleased; null when it cannot be built.
    static EndUI* CreateUI(IDelegate* delegate);
    std::string getDescription() const override { return "reading::QuizPage::EndUI"; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    bool IsReady() const { return m_ready; }
    void ForgetDelegate() { m_delegate = nullptr; }

protected:
    explicit EndUI(IDelegate* delegate) : m_delegate(delegate) {}
    bool init() override;

private:
    void PlayEnd();
    void PlayEnd2();

    IDelegate* m_delegate;
    engine::Node* m_root = nullptr;
    bool m_ready = false;
    bool m_entered = false;
    bool m_introDone = false;
};

// Second generation: one question at a time under a row of flags, read aloud with its cards one after
// another; a tapped card brings up a swinging confirm button; a wrong card is turned and locked, a right one
// glows while the mascot runs across; a hint hand after 5 s without a touch.
class QuizPage::UI2 : public QuizPage::BaseUI,
                      public SoundConfigUtil::IPlayEffectCallback,
                      public GuideUI::IDelegate,
                      public QuizPage::EndUI::IDelegate {
public:
    class Option;

    static constexpr int kOptions = 4;
    static constexpr float kHintSeconds = 5.0f;

    static engine::Scene* CreateScene(QuizPage* page, BaseUI*& screen);
    std::string getDescription() const override { return "reading::QuizPage::UI2"; }

    void OnBack() override;
    void Back() override;
    void OnPlayDone(const std::string& file) override;
    void OnTouch() override;
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void Forget() override;

    // Called by the cards.
    void SelectedOp(int index);
    void OptionAudioEnd(int index);
    void OptionAnimationEnd();
    void SetAllOptionEnabled(bool enabled);

    void OnClickBack();
    void OnClickConfirm();
    engine::Vec2 GetGuidePos() const;

    int GetCurrent() const { return m_current; }
    int GetSelected() const { return m_selected; }
    int GetQuestionCount() const { return m_questions.Count(); }
    Option* GetOption(int i) const { return i >= 0 && i < m_options.Count() ? m_options[i] : nullptr; }
    GuideUI* GetGuide() const { return m_guide; }
    EndUI* GetEndUI() const { return m_end; }
    float GetHintTime() const { return m_hintTime; }
    bool IsHornPlaying() const { return m_horn; }

protected:
    explicit UI2(QuizPage* page) : m_page(page) {}
    ~UI2() override;
    bool init() override;

private:
    void SetFlagCount();
    void SetCurrentFlag();
    void EnterAction();
    void ExitAction();
    void InitQuiz();
    void PlayHornAnim();
    void StopHornAnim();
    void PlayQuestion();
    void SetQuestionAndHorn(const std::string& text);
    void ShowConfirmButton();
    void HideConfirmButton();
    void PlayTolvaneAnimation();
    void TolvaneAnimationEnd();
    void PlayAllOptionEnd();
    int OptionCount() const;
    bool HasQuestion() const { return m_current >= 0 && m_current < m_questions.Count(); }

    QuizPage* m_page;
    engine::Node* m_root = nullptr;
    CUtlVector<Option*> m_options;  // children of "Node_4"
    CUtlVector<info_t> m_questions;
    int m_current = 0;
    int m_selected = -1;
    bool m_horn = false;
    bool m_chain = false;
    GuideUI* m_guide = nullptr;
    float m_hintTime = 0.0f;
    EndUI* m_end = nullptr;  // a child once shown
    bool m_entered = false;
    bool m_leaving = false;
};

// One card of the second-generation quiz, with the mascot's disappointment above it and two glows.
class QuizPage::UI2::Option : public engine::Node, public SoundConfigUtil::IPlayEffectCallback {
public:
    // Autoreleased; null when it cannot be built.
    static Option* CreateOption(UI2* owner);
    std::string getDescription() const override { return "reading::QuizPage::UI2::Option"; }

    void onEnter() override;
    void onExit() override;
    void OnPlayDone(const std::string& file) override;

    void UpdateInfo(const std::string& caption, const std::string& picture, const std::string& reading, int index);
    void PlayAudio();
    void PlayAudioSelf();
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    bool CheckOp(int index) const { return m_index == index; }
    void Unselect();
    void SetResult(bool right);
    void PlayEndAnimation();
    void OnClick();

    int GetIndex() const { return m_index; }
    bool IsWrong() const { return m_wrong; }
    engine::Node* GetCard() const { return m_card; }

protected:
    explicit Option(UI2* owner) : m_owner(owner) {}
    ~Option() override;
    bool init() override;

private:
    void InitOption();
    void PlayShowAnimation();
    void PlayRightAnimation();
    void ShowRightFlag();
    void PlayWrongAnimation();
    void PlayWrongAnimation3();
    void PlayWrongAnimation4();
    void PlayEndAnimation2();
    engine::Node* Effect(const char* name) const;

    engine::Node* m_card = nullptr;
    UI2* m_owner;
    int m_index = -1;
    std::string m_reading;
    bool m_inChain = false;
    bool m_playing = false;
    bool m_wrong = false;
    bool m_entered = false;
    engine::ui::Timeline* m_tolvane = nullptr;  // retained
    engine::ui::Timeline* m_wrongGlow = nullptr;  // retained
    engine::ui::Timeline* m_rightGlow = nullptr;  // retained
};

}  // namespace reading
}  // namespace tolvane
