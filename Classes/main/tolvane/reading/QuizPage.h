#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "tolvane/reading/ActivityPage.h"
#include "util/CUtlVector.h"
#include "util/SoundConfigUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Scene;
namespace ui {
class Timeline;
}
}  // namespace engine

namespace tolvane {
namespace reading {

// The quiz of a picture book: at most three questions read aloud, each with up to four picture options; a
// right answer earns a star on the bar, and the last one the quiz star.
class QuizPage : public ScreenActivityPage {
public:
    struct info_t {
        std::string question;
        std::string sound;
        int right = 0;
        std::vector<std::string> images;
        std::vector<std::string> sounds;
        std::vector<std::string> texts;
    };

    class UI;
    class GameOverUI;
    class UI2;
    class EndUI;

    static constexpr int kMaxQuestions = 3;
    static constexpr int kMaxOptions = 4;

    QuizPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath, int rid,
             std::string userId);

    void OnInit() override;

    void SendStarCount();
    void Back() override;
    void Next();

    // The questions of the entry's "list": at most three, at most four options each; every file through
    // the package path rule (a refused one reads "").
    std::vector<info_t> ReadQuestions() const;
};

// First generation.
class QuizPage::UI : public QuizPage::BaseUI, public SoundConfigUtil::IPlayEffectCallback {
public:
    static engine::Scene* CreateScene(QuizPage* page, BaseUI*& screen);
    std::string getDescription() const override { return "reading::QuizPage::UI"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnBack() override;
    void OnPlayDone(const std::string& file) override;

    void OnClickItem(engine::Ref* sender);
    void OnClickConfirm(engine::Ref* sender);
    int GetSelected() const { return m_selected; }
    int GetLeft() const { return m_questions.Count(); }
    void Forget() override;

protected:
    explicit UI(QuizPage* page) : m_page(page) {}
    ~UI() override;
    bool init() override;

private:
    void InitPage();
    void SetPage();
    void UpdateContent();
    void SetQuestion(const std::string& text);
    void SetAnswers(const std::vector<std::string>& images);
    void PlayHornAnim();
    void StopHornAnim();
    void PlayQuestion();
    void AddStar();
    void StarAnimComplete();
    void NextQuestion();
    void SetStarCount(int count);
    void GameOver();

    QuizPage* m_page;
    engine::Node* m_root = nullptr;
    engine::Node* m_tapEffect = nullptr;
    engine::ui::Timeline* m_tapTimeline = nullptr;  // retained
    int m_selected = -1;
    CUtlVector<info_t> m_questions;
    int m_count = 0;
    bool m_horn = false;
    bool m_entered = false;
};

// The first generation's end window: back to the hub, or on to the cards.
class QuizPage::GameOverUI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kName = "quiz_game_over";
    static GameOverUI* CreateLayer(QuizPage* page);
    std::string getDescription() const override { return "reading::QuizPage::GameOverUI"; }
    void Forget() { m_page = nullptr; }

protected:
    explicit GameOverUI(QuizPage* page) : m_page(page) {}
    bool init() override;

private:
    QuizPage* m_page;
};

}  // namespace reading
}  // namespace tolvane
