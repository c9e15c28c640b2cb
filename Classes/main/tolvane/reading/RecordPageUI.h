#pragma once

#include <string>
#include <vector>

#include "game/FrameUpdater.h"
#include "tolvane/reading/RecordPage.h"
#include "tolvane/reading/WorksWindow.h"
#include "util/SoundConfigUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class ProgressTimer;
namespace ui {
class Timeline;
}
}  // namespace engine

namespace tolvane {
namespace reading {

// The older recording window: the story pages in a page view, each with its text following the book's
// narration, record and listen buttons with their rings, and after the last story page (once every page has a
// take) a closing page to upload or share. A first-time tutorial walks through narration, recording and
// listening.
class RecordPage::UI : public SwallowTouchLayerColor,
                       public SoundConfigUtil::IPlayEffectCallback,
                       public RecordPage::IScreen {
public:
    static constexpr float kUpdateInterval = 0.1f;
    static constexpr float kLineHeight = 36.0f;
    static constexpr float kFailSeconds = 2.0f;
    static constexpr float kListenGuideDelay = 2.0f;
    static constexpr const char* kGuideKey = "RECORD_PAGE_GUIDE";
    static constexpr const char* kLastSound = "tolvane/reading/record/image/last.mp3";
    static constexpr const char* kUploadSound = "tolvane/reading/record/image/upload.mp3";

    // Autoreleased, null when it cannot be built; the caller places it.
    static UI* CreateUI(RecordPage* page);
    std::string getDescription() const override { return "reading::RecordPage::UI"; }
    ~UI() override;

    void onEnter() override;
    void onExit() override;
    void Update(float dt);
    void OnPlayDone(const std::string& file) override;

    // What the page calls.
    int GetRequestedIndex() const override { return m_requested; }
    void StartRecord() override;
    void RecordSuccess() override;
    void RecordFail() override;
    void UploadRecordSuccess() override;
    void UploadRecordFail() override;
    void FirstCompleted() override;
    engine::Node* ScreenNode() override { return this; }
    void Forget() override;

    void OnClickRecord();
    void OnClickStopRecord();
    void OnClickPlayVoice();
    void OnClickStopVoice();
    void OnClickStartTip();
    void OnClickPauseTip();
    void OnClickPlayTip();
    void OnClickUpload();
    void OnClickCancelUpload();
    void OnTurn();

    // The text list's lines past the first three for a text that high: round(height / 36) - 3.
    static int ScrollLines(float textHeight);
    // The list's scroll position (0 to 1) after one look at the narration at p (0 to 1) of its length.
    static float FollowNarration(int lines, float p, float scroll);

    int GetIndex() const { return m_index; }
    int GetPageCount() const { return static_cast<int>(m_texts.size()); }
    bool IsLastPageAdded() const { return m_lastPage != nullptr; }
    bool IsRecording() const { return m_recording; }
    bool IsListening() const { return m_listening; }
    int GetTipState() const { return m_tipState; }
    float GetScroll() const { return m_scroll; }
    int GetGuideStep() const { return m_guide ? m_guideStep : -1; }
    GuideUI* GetGuide() const { return m_guide; }
    engine::Node* GetRoot() const { return m_root; }
    engine::Node* GetLastPage() const { return m_lastPage; }

protected:
    explicit UI(RecordPage* page) : m_page(page) {}
    bool init() override;

private:
    void InitVoice();
    void AddLastPage();
    bool IsLastPage() const;
    bool AllUploaded() const;
    void ShowPage();
    void ShowText();
    void SetButtons();
    void SetTipState(int state);
    void PlayTip();
    void StopSounds();
    void PlayLastSound();
    void OnTouchLastPage(const engine::Vec2& world);
    void HideFail();
    const RecordPage::record_info* CurrentRecord() const;
    engine::Node* Part(const std::string& path) const;
    // The tutorial: the current step acted on, the next shown after the delay.
    void StartGuide();
    void MoveGuide(int from, float delay);
    void ShowGuideStep();
    void CloseGuide(bool done);

    RecordPage* m_page;
    engine::Node* m_root = nullptr;
    FrameUpdater<UI>* m_updater = nullptr;  // retained
    std::string m_voiceFile;
    std::string m_tipFile;
    bool m_recording = false;
    bool m_listening = false;
    int m_tipState = 0;  // 0 stopped, 1 playing, 2 paused
    bool m_stoppedByTurn = false;
    float m_recordTime = 0;
    float m_scroll = 0;
    std::vector<std::string> m_tips;
    std::vector<int> m_mintimes;
    std::vector<int> m_maxtimes;
    std::vector<std::string> m_texts;
    engine::ProgressTimer* m_recordRing = nullptr;
    engine::ProgressTimer* m_voiceRing = nullptr;
    engine::Node* m_lastPage = nullptr;
    engine::Node* m_lastAnim = nullptr;
    engine::ui::Timeline* m_lastTimeline = nullptr;
    int m_index = 0;
    bool m_lastShown = false;
    int m_requested = -1;
    GuideUI* m_guide = nullptr;
    int m_guideStep = 0;
    float m_guideDelay = -1;
    bool m_entered = false;
};

// The tutorial's layer over the window: a pointing hand or a tip. While a step shows, a touch inside the hand
// or the tip goes on to the window below; every other touch stops here.
class RecordPage::GuideUI : public SwallowTouchLayerColor {
public:
    static constexpr float kHiddenY = 1000.0f;

    static GuideUI* CreateUI();
    std::string getDescription() const override { return "reading::RecordPage::GuideUI"; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void ShowHand(const engine::Vec2& position);
    void ShowTip(const engine::Vec2& position);
    void Hide();
    bool IsShown() const { return m_shown; }
    // 1 the hand, 2 the tip.
    int GetKind() const { return m_kind; }
    engine::Node* GetHand() const { return m_hand; }
    engine::Node* GetTip() const { return m_tip; }

protected:
    GuideUI() = default;
    bool init() override;

private:
    engine::Node* m_hand = nullptr;
    engine::Node* m_tip = nullptr;
    bool m_shown = false;
    int m_kind = 0;
};

// The older works window: the page's takes, page by page.
class RecordPage::WorksUI : public PageWorksWindow<RecordPage> {
public:
    static WorksUI* CreateUI(RecordPage* page);
    std::string getDescription() const override { return "reading::RecordPage::WorksUI"; }
    void onEnter() override;

protected:
    explicit WorksUI(RecordPage* page) : PageWorksWindow(page) {}
};

}  // namespace reading
}  // namespace tolvane
