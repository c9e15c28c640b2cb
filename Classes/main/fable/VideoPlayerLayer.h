#pragma once

#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "fable/FableUploadData.h"
#include "fable/FableWindow.h"
#include "fable/VideoData.h"
#include "game/FrameUpdater.h"
#include "util/CUtlVector.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
namespace ui {
class CheckBox;
class LoadingBar;
class VideoPlayer;
}  // namespace ui
}  // namespace engine

// The library's videos full screen in landscape. It asks the host for landscape and builds the player only on
// the answer; leaving asks for portrait and the answer removes it. A top bar (title, counts, like, favourite,
// download, back) and a bottom bar (play, pause, previous, next, progress, time) hide after 3 s of playing.
class VideoPlayerLayer : public engine::Layer, public FableUploadData::ICallback, public FableWindow {
public:
    class IDelegate {
    public:
        virtual void OnVideoPlayerLayerExit(int tag) = 0;
        virtual int GetMajorType() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kLayoutFolder = "classroom/fableVideo";
    static constexpr const char* kLayoutFile = "video_a.csb";
    static constexpr float kUpdateInterval = 0.1f;
    static constexpr float kHideBarsAfter = 3.0f;
    static constexpr float kDragThreshold = 5.0f;

    static VideoPlayerLayer* create(IDelegate* delegate);
    ~VideoPlayerLayer() override;
    // The player on screen, or null; nativeOnResume acts on it.
    static VideoPlayerLayer* GetLivePlayer();
    // The host turns the screen; 0 when it has no such method.
    static int requestOrientation(const std::string& orientation);
    // "mm:ss"; minutes above 99 keep all their digits.
    static std::string GetTimeString(int seconds);
    // The host's answer to requestOrientation, on the engine thread.
    static void OnResume(const std::string& orientation);

    void onEnter() override;
    void onExit() override;

    void Play(const CUtlVector<NiPointer<VideoData>>& list, int id);
    void InitVideo();
    void Play(int id);
    void Play();
    void Pause();
    void OnClickPlay();
    void OnClickPause();
    void OnClickPrev();
    void OnClickNext();
    void OnClickBack();
    void Close();
    void Exit();
    void FinalExit();
    void CloseWindow() override { Close(); }

    void UpdateTopBar();
    void UpdateProgressBar();
    void SetProgressBar(float dx);
    float GetProgressByBar() const;
    void ShowBar();
    void HideBar();
    void Update(float dt);

    void OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) override;

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    int GetCurrentId() const { return m_currentId; }
    bool IsVideoBuilt() const { return m_videoBuilt; }
    bool AreBarsShown() const { return m_barsShown; }
    engine::ui::VideoPlayer* GetVideoPlayer() const { return m_player; }
    engine::Node* GetLayout() const { return m_root; }

protected:
    VideoPlayerLayer() = default;
    bool init() override;

private:
    void DelayInit();
    void DelayExit();
    void After(float seconds, std::function<void()> work);
    void VideoPlayerEvent(int type);
    bool OnTouchBegan(engine::Touch* touch);
    void OnTouchMoved(engine::Touch* touch);
    void OnTouchEnded(engine::Touch* touch);
    void OnCheckPraise(bool on);
    void OnCheckCollect(bool on);
    void OnClickDownload();
    NiPointer<VideoData> Current() const;
    int MajorType() const { return m_delegate ? m_delegate->GetMajorType() : 0; }

    engine::Node* m_root = nullptr;                 // retained
    engine::ui::VideoPlayer* m_player = nullptr;    // a child of the layer
    FrameUpdater<VideoPlayerLayer>* m_updater = nullptr;  // retained
    engine::EventListenerTouchOneByOne* m_touch = nullptr;
    bool m_barsShown = true;
    float m_idle = 0;
    bool m_barAnimating = false;
    bool m_touching = false;
    bool m_dragging = false;
    VideoDataManager m_list;
    int m_currentId = 0;
    bool m_watchLogged = false;
    bool m_exitRequested = false;
    bool m_videoBuilt = false;    // the landscape answer builds the video once
    bool m_portraitAsked = false; // only an asked-for portrait answer removes the layer
    bool m_leaving = false;
    IDelegate* m_delegate = nullptr;
};

// The host activity's native: its answer to requestOrientation ("landscape" or "portrait"), from any thread.
void nativeOnResume(const std::string& orientation);
