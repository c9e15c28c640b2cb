#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "tolvane/reading/CardPage.h"
#include "tolvane/reading/GuideUI.h"
#include "tolvane/reading/QuizPageUI2.h"
#include "util/CUtlVector.h"
#include "util/SoundConfigUtil.h"

namespace tolvane {
namespace reading {

// Second generation: one swipe page per card; on the newest page the picture wobbles and is read, and the
// word's letter pieces drop in to be dragged onto their outlines; a finished page unlocks the next, the last
// one the card star and the end window.
class CardPage::UI2 : public CardPage::BaseUI,
                      public SoundConfigUtil::IPlayEffectCallback,
                      public GuideUI::IDelegate,
                      public QuizPage::EndUI::IDelegate {
public:
    static constexpr float kSwipe = 50.0f;      // a longer swipe turns the page
    static constexpr float kTapSlop = 130.0f;   // a press moved further is no tap
    static constexpr float kPlaced = 50.0f;     // a piece this near its target is placed
    static constexpr float kPieceSquare = 208.0f;
    static constexpr float kTargetSquare = 218.0f;
    static constexpr float kHintSeconds = 5.0f;

    static engine::Scene* CreateScene(CardPage* page, BaseUI*& screen);
    std::string getDescription() const override { return "reading::CardPage::UI2"; }

    void OnBack() override;
    void OnPlayDone(const std::string& file) override;
    void OnTouch() override;
    void Back() override;
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void Forget() override;

    void OnClickBack();
    int GetCurrentIndex() const;
    engine::Node* GetContentNode() const;
    engine::Vec2 GetGuidePos() const;
    // Where the pieces of the three slots rest before they are placed.
    static engine::Vec2 Home(int slot);

    int GetSettled() const { return m_settled; }
    int GetUnlocked() const { return m_unlocked; }
    int GetPlaced() const { return m_placed; }
    int GetCardCount() const { return m_cards.Count(); }
    bool IsIntroPlayed() const { return m_introPlayed; }
    GuideUI* GetGuide() const { return m_guide; }
    QuizPage::EndUI* GetEndUI() const { return m_end; }

protected:
    explicit UI2(CardPage* page) : m_page(page) {}
    ~UI2() override;
    bool init() override;

private:
    engine::Node* CreatePage(int i);
    void InitPage(engine::Node* node, int i);
    void InitDot();
    void UpdateDot();
    void EnterAction();
    void ExitAction();
    void PlayInitAction();
    void PageFinished();
    void CheckTouchNode(const engine::Vec2& at);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    void LimitBound();
    void ActionEnd();
    int LetterCount(int card) const;
    const info_t* CurrentCard() const;

    CardPage* m_page;
    engine::Node* m_root = nullptr;
    engine::Node* m_container = nullptr;
    engine::Node* m_dragged = nullptr;
    engine::Node* m_pressed = nullptr;
    CUtlVector<info_t> m_cards;
    int m_settled = 0;
    int m_placed = 0;
    bool m_introPlayed = false;
    int m_unlocked = 1;
    engine::Vec2 m_swipeStart;
    GuideUI* m_guide = nullptr;
    float m_hintTime = 0.0f;
    QuizPage::EndUI* m_end = nullptr;  // a child once shown
    bool m_entered = false;
    bool m_leaving = false;
};

}  // namespace reading
}  // namespace tolvane
