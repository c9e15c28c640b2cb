#pragma once

namespace tolvane {

// The in-app video player of the reading module and its control panel. No state opens them; the weekly
// page answers both as their delegate.
class VideoPlayer {
public:
    class IDelegate {
    public:
        virtual void OnVideoPlayDone() = 0;

    protected:
        ~IDelegate() = default;
    };
};

class VideoPlayerPanel {
public:
    class IDelegate {
    public:
        virtual void OnExitVideoPlayer() = 0;
        virtual void ShareVideo() = 0;
        virtual void CollectionVideo(bool on) = 0;

    protected:
        ~IDelegate() = default;
    };

    virtual ~VideoPlayerPanel() = default;
    // The favourite button follows the entry's mark.
    virtual void UpdateCollectionButton(bool on) = 0;
};

}  // namespace tolvane
