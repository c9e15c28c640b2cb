/*
 * Simulates a video player as a small state machine over source, readiness, position and a playing
 * flag. Public calls are first recorded and shown to the observers, then change the state and
 * queue an event for the engine thread. While playing, a scheduled clock callback moves the
 * position until it reaches the length, which ends the play. Source lengths live in a process-wide
 * table under a mutex, shared by all players.
 */
#include "engine/ui/media/VideoPlayer.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <map>
#include <mutex>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/ObserverList.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace ui {

namespace {
constexpr const char* kClockKey = "ui.VideoPlayer.clock";

std::mutex& durationMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, int>& durations() {
    static std::map<std::string, int> all;
    return all;
}
// Callers hold durationMutex; this accessor takes no lock itself.
int& defaultDuration() {
    static int seconds = VideoPlayer::kDefaultDuration;
    return seconds;
}

// Reads defaultDuration() directly, since getDefaultDuration() would lock the same non-recursive
// mutex a second time.
int durationOf(const std::string& source) {
    std::lock_guard<std::mutex> lock(durationMutex());
    auto it = durations().find(source);
    return it == durations().end() ? defaultDuration() : it->second;
}
ObserverList<VideoPlayer::Activity>& observers() {
    static auto* all = new ObserverList<VideoPlayer::Activity>();
    return *all;
}
}  // namespace

int VideoPlayer::addObserver(std::function<void(const Activity& activity)> observer) {
    return observers().add(std::move(observer));
}

void VideoPlayer::removeObserver(int id) { observers().remove(id); }

const char* VideoPlayer::eventName(EventType type) {
    switch (type) {
    case EventType::PLAYING: return "PLAYING";
    case EventType::PAUSED: return "PAUSED";
    case EventType::STOPPED: return "STOPPED";
    case EventType::COMPLETED: return "COMPLETED";
    case EventType::READY: return "READY";
    }
    return "UNKNOWN";
}

// Runs before the caller changes anything, so observers still see the old state. The guard keeps
// the player alive if an observer drops the last other reference.
void VideoPlayer::record(const std::string& call) {
    _calls.push_back(call);
    RefGuard keep(this);
    observers().notify(Activity{this, false, call});
}

void VideoPlayer::setMediaDuration(const std::string& source, int seconds) {
    std::lock_guard<std::mutex> lock(durationMutex());
    durations()[source] = seconds < 0 ? 0 : seconds;
}

void VideoPlayer::clearMediaDurations() {
    std::lock_guard<std::mutex> lock(durationMutex());
    durations().clear();
    defaultDuration() = kDefaultDuration;
}

void VideoPlayer::setDefaultDuration(int seconds) {
    std::lock_guard<std::mutex> lock(durationMutex());
    defaultDuration() = seconds < 0 ? 0 : seconds;
}

int VideoPlayer::getDefaultDuration() {
    std::lock_guard<std::mutex> lock(durationMutex());
    return defaultDuration();
}

void VideoPlayer::setFileName(const std::string& path) {
    record("setFileName " + path);
    _fileName = path;
    _url.clear();
    setSource(path, true);
}

void VideoPlayer::setURL(const std::string& url) {
    record("setURL " + url);
    _url = url;
    _fileName.clear();
    setSource(url, false);
}

// Resets playback whatever was going on before. URLs count as ready at once; a local file must
// exist, otherwise the length is 0 and no READY is posted. The length is read here once, so a
// later setMediaDuration shows only when a source is set again.
void VideoPlayer::setSource(const std::string& source, bool localFile) {
    stopClock();
    _playing = false;
    _position = 0.0;
    _hasSource = true;
    _ready = !localFile || FileUtils::getInstance()->isFileExist(source);
    _duration = _ready ? durationOf(source) : 0;
    if (_ready) {
        post(EventType::READY);
    } else {
        Warning("VideoPlayer: no file \"%s\"\n", source.c_str());
    }
}

int VideoPlayer::getCurrentTime() const { return static_cast<int>(std::floor(_position)); }

void VideoPlayer::play() {
    record("play");
    // A repeated play is recorded but posts no second PLAYING event.
    if (!_ready || _playing) return;
    if (_position >= _duration) _position = 0.0;  // played to the end: from the start again
    _playing = true;
    startClock();
    post(EventType::PLAYING);
}

void VideoPlayer::resume() {
    record("resume");
    // Unlike play, resume does nothing at the end: at position 60 of 60, play restarts from 0
    // while resume returns.
    if (!_ready || _playing || _position >= _duration) return;
    _playing = true;
    startClock();
    post(EventType::PLAYING);
}

void VideoPlayer::pause() {
    record("pause");
    if (!_playing) return;
    _playing = false;
    stopClock();
    post(EventType::PAUSED);
}

// Rewinds to 0, where pause keeps the position. A ready player posts STOPPED even when it was
// idle; one whose file was not found posts nothing.
void VideoPlayer::stop() {
    record("stop");
    if (!_hasSource) return;
    const bool wasPlaying = _playing;
    _playing = false;
    _position = 0.0;
    stopClock();
    if (wasPlaying || _ready) post(EventType::STOPPED);
}

void VideoPlayer::seekTo(float seconds) {
    char text[32];
    snprintf(text, sizeof text, "seekTo %g", seconds);
    record(text);
    if (!_ready) return;
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    // Clamped to the length: with 60 seconds, seekTo 75 lands on 60. Seeking posts no event; a
    // playing video then completes on its next clock tick.
    _position = std::min<double>(seconds, _duration);
}

void VideoPlayer::startClock() {
    schedule([this](float dt) { advance(dt); }, kClockKey);
}

void VideoPlayer::stopClock() { unschedule(kClockKey); }

void VideoPlayer::advance(float dt) {
    if (!_playing) return;
    _position += dt;
    if (_position < _duration) return;
    // Drops the overshoot: 59.99 plus a 0.02 step gives 60.01, stored as 60, so the reported time
    // never exceeds the length.
    _position = _duration;
    _playing = false;
    stopClock();
    post(EventType::COMPLETED);
}

void VideoPlayer::post(EventType type) {
    // The reference goes with the queued function, also when the queue is dropped unrun.
    retain();
    // The deleter gives back the reference taken just above, once the last copy of the queued
    // function is gone.
    std::shared_ptr<VideoPlayer> player(this, [](VideoPlayer* p) { p->release(); });
    Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [player, type]() { player->fireEvent(type); });
}

void VideoPlayer::fireEvent(EventType type) {
    RefGuard keep(this);
    observers().notify(Activity{this, true, eventName(type)});
    // Called through a copy, so the listener may replace itself with addEventListener while it
    // runs.
    EventCallback callback = _eventCallback;
    if (callback) callback(this, type);
}

}  // namespace ui
}  // namespace engine
