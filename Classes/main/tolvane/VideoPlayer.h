#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "game/FrameUpdater.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Scene;
namespace ui {
class VideoPlayer;
}
}  // namespace engine

namespace tolvane {

class VideoPlayerPanel;

// "hh:mm:ss" of a number of seconds.
std::string FormatTime(int seconds);

// The reading module's in-app video player: a node around the one engine video player of the process. No
// state opens it; the weekly page answers as its delegate.
class VideoPlayer : public engine::Node {
public:
    class IDelegate {
    public:
        virtual void OnVideoPlayDone() = 0;

    protected:
        ~IDelegate() = default;
    };

    // A new scene holding a new player, also stored through `player`.
    static engine::Scene* createScene(IDelegate* delegate, VideoPlayer*& player);
    std::string getDescription() const override { return "tolvane::VideoPlayer"; }

    void onExit() override;
    void PlayURL(const std::string& url);
    void AddControlPanel(VideoPlayerPanel* panel);
    engine::ui::VideoPlayer* GetPlayer() const { return m_player; }
    // Kept for its owner: the player reports no end of its own (the panel tells of an exit).
    IDelegate* GetDelegate() const { return m_delegate; }
    // The process's engine video player: made once, full-screen, angle 0, sized to the visible area and
    // centred; kept for the life of the process.
    static engine::ui::VideoPlayer* SharedPlayer();

protected:
    explicit VideoPlayer(IDelegate* delegate) : m_delegate(delegate) {}
    bool init() override;

private:
    IDelegate* m_delegate;
    engine::ui::VideoPlayer* m_player = nullptr;
};

// The player's controls: a top bar (exit, share, favourite, lock, title) and a bottom bar (play/pause,
// position, times) that slide in on a tap and hide after 5 s.
class VideoPlayerPanel : public SwallowTouchLayerColor {
public:
    class IDelegate {
    public:
        virtual void OnExitVideoPlayer() = 0;
        virtual void ShareVideo() = 0;
        virtual void CollectionVideo(bool on) = 0;

    protected:
        ~IDelegate() = default;
    };

    enum BarState { kHidden = 0, kWaiting, kSlidingIn, kShown, kSlidingOut };
    static constexpr float kShowDelay = 0.5f;
    static constexpr float kSlide = 0.3f;
    static constexpr float kHide = 5.0f;

    static VideoPlayerPanel* create(IDelegate* delegate);
    std::string getDescription() const override { return "tolvane::VideoPlayerPanel"; }
    ~VideoPlayerPanel() override;

    void onEnter() override;
    void onExit() override;

    void SetVideoPlayer(engine::ui::VideoPlayer* player);
    void SetTitle(const std::string& text);
    void RemoveShareButton();
    // The favourite button follows the entry's mark: bright while not a favourite.
    void UpdateCollectionButton(bool on);
    void UpdatePlayButton(bool playing);
    void UpdateSlider(float percent);
    void UpdateTimeText(int current, int total);
    void LockBars(bool lock);
    void PlayBarAnimation(bool show);

    void OnClickBackground();
    void OnClickExit();
    void OnClickShare();
    void OnClickCollection();
    void OnClickLock();
    void OnCheckPlayButton(bool paused);
    void OnSliderChanged(int percent);
    void OnPlayerEvent(int type);
    // Every 0.5 s from the player's ready event until the panel leaves the scene.
    void Update(float dt);

    int GetBarState() const { return m_state; }
    bool IsStopped() const { return m_stopped; }
    bool IsLocked() const { return m_locked; }
    engine::Node* GetRoot() const { return m_root; }
    bool IsUpdating() const { return m_updating; }

protected:
    explicit VideoPlayerPanel(IDelegate* delegate) : m_delegate(delegate) {}
    bool init() override;

private:
    void OnDelayDone();
    void PlayBarAnimationDone();
    void StartHideTimer();
    void StopHideTimer();
    void Exit();

    IDelegate* m_delegate;
    engine::Node* m_root = nullptr;
    int m_state = kHidden;
    float m_seek = 0;
    engine::ui::VideoPlayer* m_player = nullptr;  // retained
    FrameUpdater<VideoPlayerPanel>* m_updater = nullptr;  // retained
    bool m_stopped = false;
    bool m_locked = false;
    bool m_updating = false;
    bool m_entered = false;
    bool m_exited = false;
};

}  // namespace tolvane
