#pragma once

#include <string>
#include <vector>

#include "tolvane/reading/GuideUI.h"
#include "tolvane/reading/HomePage.h"
#include "util/SoundConfigUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
namespace ui {
class Timeline;
}
}  // namespace engine

namespace tolvane {
namespace reading {

// What the hub hands its screen; every action goes back to the hub.
class HomePage::BaseUI : public SwallowTouchLayerColor, public SoundConfigUtil::IPlayEffectCallback {
public:
    virtual void SetTitle(const std::string& text);
    virtual void SetTitleAudioFilePath(const std::string& path);
    virtual void SetBackgroundFilePath(const std::string& path);
    virtual void UpdateStarCount(int video, int quiz, int cards, int record);
    virtual void SetAdviseInfo(const std::string& title, const std::vector<std::string>& paragraphs);
    virtual void OnBack();
    void OnPlayDone(const std::string& file) override;

    // The hub went first.
    void Forget() { m_hub = nullptr; }

protected:
    explicit BaseUI(HomePage* hub) : m_hub(hub) {}
    // The advice popup on the screen, made or closed.
    void OpenAdvise();
    bool CloseAdvise();
    // The base's set-up, the layout as m_root, and its back and advice buttons bound.
    bool LoadScreen(const char* folder, const char* file, const char* back, const char* advise);
    // Keeps the first narration file and plays it.
    void StartNarration(const std::string& path);
    void PlayNarration();

    HomePage* m_hub;
    engine::Node* m_root = nullptr;
    std::string m_narration;
    bool m_playing = false;
    std::string m_adviseTitle;
    std::vector<std::string> m_paragraphs;
};

// First generation: star rows under four activity items.
class HomePage::UI : public HomePage::BaseUI {
public:
    static BaseUI* CreateUI(HomePage* hub);
    std::string getDescription() const override { return "reading::HomePage::UI"; }

    void onEnter() override;
    void onExit() override;
    void SetTitle(const std::string& text) override;
    void SetTitleAudioFilePath(const std::string& path) override;
    void SetBackgroundFilePath(const std::string& path) override;
    void UpdateStarCount(int video, int quiz, int cards, int record) override;

    void UpdateItemCount(engine::Node* item, int count);
    void SetQuizStarCount(int n);

protected:
    explicit UI(HomePage* hub) : BaseUI(hub) {}
    bool init() override;
};

// Second generation: four buttons that unlock one after another, a tutorial, a pointing hint and curtains
// before the quiz and the cards.
class HomePage::UI2 : public HomePage::BaseUI, public GuideUI::IDelegate {
public:
    static BaseUI* CreateUI(HomePage* hub);
    std::string getDescription() const override { return "reading::HomePage::UI2"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void SetTitleAudioFilePath(const std::string& path) override;
    void SetBackgroundFilePath(const std::string& path) override;
    void UpdateStarCount(int video, int quiz, int cards, int record) override;
    void OnTouch() override;

    void UpdateLock();
    void PlayUnlockAnimation(int i);
    void OnClickItem(engine::Ref* sender);
    void GCAction(int tag);
    engine::Vec2 GetGuidePos() const;
    int GetLevel() const { return m_level; }
    GuideUI* GetHint() const { return m_hint; }

protected:
    explicit UI2(HomePage* hub) : BaseUI(hub) {}
    ~UI2() override;
    bool init() override;

private:
    void EnableButtons();
    void ClearTimelines();

    std::string m_background;
    int m_level = -1;
    std::vector<engine::ui::Timeline*> m_timelines;  // retained
    GuideUI* m_hint = nullptr;
    float m_hintTime = 0.0f;
    bool m_firstEntry = true;
    bool m_recordHasStars = false;
};

// The parent-child advice popup.
class HomePage::AdviseUI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kName = "advise_ui";
    static AdviseUI* CreateLayer(const std::string& title, const std::vector<std::string>& paragraphs);
    std::string getDescription() const override { return "reading::HomePage::AdviseUI"; }
    void onEnter() override;
    // What the paragraphs move left by, per index: 80 × (4 − n) / (n + 1), in whole points.
    static int Shift(int paragraphs);

protected:
    AdviseUI(std::string title, std::vector<std::string> paragraphs)
        : m_title(std::move(title)), m_paragraphs(std::move(paragraphs)) {}
    bool init() override;

private:
    engine::Node* m_root = nullptr;
    std::string m_title;
    std::vector<std::string> m_paragraphs;
    bool m_laidOut = false;
};

}  // namespace reading
}  // namespace tolvane
