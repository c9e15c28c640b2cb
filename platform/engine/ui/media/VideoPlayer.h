#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// The system video player, stood in for: it decodes nothing. A source (a local file or a URL) has a length
// in seconds (`setMediaDuration`, or the default); while playing, the position moves with the engine clock,
// and at the end the player stops and tells COMPLETED. Events reach the listener later on the engine thread
// (through the posted queue), as a device's player reports them:
//   - READY once a source is set (a local file that does not exist is never ready);
//   - PLAYING on play or resume, PAUSED on pause, STOPPED on stop.
// Positions and lengths read in whole seconds. Every call is recorded for tests ("setFileName <path>",
// "setURL <url>", "play", "pause", "resume", "stop", "seekTo <s>").
class VideoPlayer : public Widget {
public:
    enum class EventType { PLAYING = 0, PAUSED = 1, STOPPED = 2, COMPLETED = 3, READY = 4 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr int kDefaultDuration = 60;

    ENGINE_CREATE_FUNC(VideoPlayer)
    std::string getDescription() const override { return "VideoPlayer"; }

    void setFileName(const std::string& path);
    const std::string& getFileName() const { return _fileName; }
    void setURL(const std::string& url);
    const std::string& getURL() const { return _url; }

    void play();
    void pause();
    void resume();
    void stop();
    void seekTo(float seconds);
    bool isPlaying() const { return _playing; }
    int getCurrentTime() const;
    int getDuration() const { return _duration; }

    void setFullScreenEnabled(bool enabled) { _fullScreen = enabled; }
    bool isFullScreenEnabled() const { return _fullScreen; }
    void setKeepAspectRatioEnabled(bool enabled) { _keepAspectRatio = enabled; }
    bool isKeepAspectRatioEnabled() const { return _keepAspectRatio; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    const std::vector<std::string>& getCalls() const { return _calls; }

    // The media's side, for tests and the desktop host.
    static void setMediaDuration(const std::string& source, int seconds);
    static void clearMediaDurations();
    // The length of a source with none of its own (kDefaultDuration until set; clearMediaDurations resets it).
    static void setDefaultDuration(int seconds);
    static int getDefaultDuration();
    // Tells the listener at once (engine thread).
    void fireEvent(EventType type);

    // Told of every call as it is recorded ("play") and of every event as it reaches the listener, just
    // before ("COMPLETED"), on the engine thread.
    struct Activity {
        VideoPlayer* player = nullptr;
        bool isEvent = false;
        std::string text;
    };
    static int addObserver(std::function<void(const Activity& activity)> observer);
    static void removeObserver(int id);
    static const char* eventName(EventType type);

protected:
    VideoPlayer() = default;

private:
    void setSource(const std::string& source, bool localFile);
    void startClock();
    void stopClock();
    void advance(float dt);
    // Through the posted queue, with the player kept alive until then.
    void post(EventType type);
    void record(const std::string& call);

    std::string _fileName;
    std::string _url;
    bool _hasSource = false;
    bool _ready = false;
    bool _playing = false;
    double _position = 0.0;
    int _duration = 0;
    bool _fullScreen = false;
    bool _keepAspectRatio = false;
    EventCallback _eventCallback;
    std::vector<std::string> _calls;
};

}  // namespace ui
}  // namespace engine
