#pragma once

#include <string>
#include <vector>

#include "tolvane/reading/GuideUI.h"
#include "tolvane/reading/RecordPage.h"
#include "util/SoundConfigUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class ProgressTimer;
}

namespace tolvane {
namespace reading {

// The recording screen: record mode (0) shows one story page at a time to record, listen to and record
// again, with the book's narration; works mode (1) plays the child's takes page by page. Pages turn by
// swiping (and by arrows in works mode).
class RecordPage::RecordUI : public SwallowTouchLayerColor,
                             public SoundConfigUtil::IPlayEffectCallback,
                             public reading::GuideUI::IDelegate,
                             public RecordPage::IScreen {
public:
    class ResultUI;
    class OriginalUI;
    class LoadingUI;
    using info_t = RecordPage::page_info;

    static constexpr float kSwipe = 50.0f;
    static constexpr float kHintSeconds = 5.0f;
    static constexpr const char* kPageSound = "tolvane/reading2/record/page.mp3";

    // Autoreleased, null when it cannot be built; also stored through `screen`.
    static RecordUI* CreateUI(RecordPage* page, RecordUI*& screen, int mode);
    std::string getDescription() const override { return "reading::RecordPage::RecordUI"; }

    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void OnPlayDone(const std::string& file) override;
    void OnTouch() override;
    // The page went first.
    void Forget() override;

    // What the page calls.
    int GetIndex() const { return m_index; }
    // The page the running record request is for, or -1.
    int GetRequestedIndex() const override { return m_requested; }
    void StartRecord() override;
    void RecordSuccess() override;
    void RecordFail() override;
    void UploadRecordSuccess() override;
    void UploadRecordFail() override;
    void FirstCompleted() override;
    engine::Node* ScreenNode() override { return this; }
    void onBack();

    // What the popups call.
    void OnOriginalBack();
    void ResumeRecord();
    void ChangeWorks();
    void UploadRecord();
    void Share();
    int GetRecordState() const;

    void OnClickBack();
    void OnClickShare();
    void OnClickRecord();
    void OnClickStop();
    void OnClickPlay();
    void OnClickRerecord();
    void OnClickCancelRerecord();
    void OnClickConfirmRerecord();
    void OnClickOringinal();
    void OnClickLeft();
    void OnClickRight();

    engine::Vec2 GetGuidePos() const;
    // The neighbour picture's opacity for a leading picture at x: 255 beyond -510, else |x| / 2.
    static int NeighbourOpacity(float x);
    // The neighbour's x for a leading picture at x, in a window of the width given.
    static float NeighbourX(float x, float width);

    int GetMode() const { return m_mode; }
    int GetRecorderState() const { return m_recorder; }
    bool IsAnimating() const { return m_animating; }
    bool IsRequested() const { return m_requested >= 0; }
    float GetElapsed() const { return m_elapsed; }
    float GetLength() const { return m_length; }
    ResultUI* GetResultUI() const { return m_result; }
    OriginalUI* GetOriginalUI() const { return m_original; }
    reading::GuideUI* GetHint() const { return m_hint; }
    engine::Node* GetRoot() const { return m_root; }
    int GetStopsSent() const { return m_stopsSent; }

protected:
    RecordUI(RecordPage* page, int mode) : m_page(page), m_mode(mode) {}
    bool init() override;

private:
    void SetPage();
    void SetShareButton();
    void SetRecordState(int busy);
    void SetArrowState();
    void PlayCurrentRecord();
    void EndRecord();
    engine::Node* CreateBackground(bool previous);
    engine::Node* PictureNode(int index) const;
    void UpdateBackgroundAction(const std::string& left, const std::string& right);
    void PlayAction(float x);
    void ActionEnd();
    void ResetContent();
    void StopVoice();
    const RecordPage::record_info* CurrentRecord() const;
    engine::Node* Part(const std::string& path) const;

    RecordPage* m_page;
    engine::Node* m_root = nullptr;
    engine::ProgressTimer* m_ring = nullptr;
    int m_mode;
    int m_index = 0;
    std::vector<info_t> m_pages;
    bool m_animating = false;
    float m_touchStartX = -1;
    int m_target = 0;
    engine::Node* m_movingLeft = nullptr;
    engine::Node* m_movingRight = nullptr;
    int m_recorder = -1;
    float m_length = 0;
    float m_elapsed = 0;
    ResultUI* m_result = nullptr;
    reading::GuideUI* m_hint = nullptr;
    float m_hintTime = 0;
    OriginalUI* m_original = nullptr;
    int m_requested = -1;
    float m_stopWait = 0;
    int m_stopsSent = 0;
    std::string m_playing;
    bool m_entered = false;
};

// The upload result popup: six panels by the page's record state, with a loading animation while an
// upload-all runs.
class RecordPage::RecordUI::ResultUI : public SwallowTouchLayerColor {
public:
    static ResultUI* CreateUI(RecordUI* owner, int state);
    std::string getDescription() const override { return "reading::RecordPage::RecordUI::ResultUI"; }
    void onEnter() override;

    void UpdateState(int state);
    void UploadSuccess();
    void UploadFail();
    // 0: an upload was running and only its loading went; 1: the popup is gone.
    int OnBack();
    engine::Vec2 GetGuidePos() const;
    int GetState() const { return m_state; }
    bool IsLoading() const { return m_loading; }
    // The panel shown, 1 to 6, or 0.
    int GetPanel() const;
    void Forget() { m_owner = nullptr; }

protected:
    ResultUI(RecordUI* owner, int state) : m_owner(owner), m_state(state) {}
    bool init() override;

private:
    void AddLoading();
    void RemoveLoading();
    void Upload();

    engine::Node* m_root = nullptr;
    RecordUI* m_owner;
    int m_state;
    bool m_loading = false;
    bool m_entered = false;
};

// The narration popup: the page's text and the book's reading of it.
class RecordPage::RecordUI::OriginalUI : public SwallowTouchLayerColor, public SoundConfigUtil::IPlayEffectCallback {
public:
    static OriginalUI* CreateUI(RecordUI* owner, const std::string& text, const std::string& sound);
    std::string getDescription() const override { return "reading::RecordPage::RecordUI::OriginalUI"; }
    void onExit() override;
    void OnPlayDone(const std::string& file) override;
    engine::Vec2 GetGuidePos() const;
    void Forget() { m_owner = nullptr; }

protected:
    OriginalUI(RecordUI* owner, std::string text, std::string sound)
        : m_text(std::move(text)), m_sound(std::move(sound)), m_owner(owner) {}
    bool init() override;

private:
    engine::Node* m_root = nullptr;
    std::string m_text;
    std::string m_sound;
    RecordUI* m_owner;
};

// The loading bar of the earlier takes.
class RecordPage::RecordUI::LoadingUI : public SwallowTouchLayerColor {
public:
    static LoadingUI* CreateUI();
    std::string getDescription() const override { return "reading::RecordPage::RecordUI::LoadingUI"; }
    void onEnter() override;
    void UpdateProgress(int percent);

protected:
    LoadingUI() = default;
    bool init() override;

private:
    engine::Node* m_root = nullptr;
};

// Shown instead of the recording screen when every page was uploaded already: works, record, share, leave.
class RecordPage::EnterUI : public SwallowTouchLayerColor {
public:
    static EnterUI* CreateLayer(RecordPage* page);
    std::string getDescription() const override { return "reading::RecordPage::EnterUI"; }
    void onEnter() override;
    void Forget() { m_page = nullptr; }

protected:
    explicit EnterUI(RecordPage* page) : m_page(page) {}
    bool init() override;

private:
    RecordPage* m_page;
    bool m_entered = false;
};

}  // namespace reading
}  // namespace tolvane
