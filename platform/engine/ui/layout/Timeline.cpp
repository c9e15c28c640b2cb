#include "engine/ui/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Spew.h"
#include "engine/2d/Node.h"
#include "engine/base/ObserverList.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

namespace {
// A pass far longer than any frame step still ends: at most this many frames are played in one step.
constexpr int kMaxFramesPerStep = 100000;

Node* trackNode(Node* target, const std::string& name) {
    if (!target) return nullptr;
    if (name.empty() || target->getName() == name) return target;
    return target->findChildByName(name);
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

ObserverList<Timeline::PlayRecord>& playObservers() {
    static auto* all = new ObserverList<Timeline::PlayRecord>();
    return *all;
}
}  // namespace

Timeline* Timeline::create() { return autoreleased(new Timeline()); }

Timeline* Timeline::create(const LayoutTimelineDesc& desc) {
    Timeline* t = create();
    t->_duration = desc.duration;
    t->_speed = static_cast<float>(desc.speed);
    t->_endFrame = desc.duration;
    for (const LayoutAnimationDesc& a : desc.animations) t->addAnimationInfo({a.name, a.start, a.end});
    t->_tracks = desc.tracks;
    return t;
}

Timeline* Timeline::clone() const {
    auto* t = new Timeline();
    t->_animations = _animations;
    t->_tracks = _tracks;
    t->_duration = _duration;
    t->_speed = _speed;
    t->_endFrame = _duration;
    return autoreleased(t);
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    applyFrame(getCurrentFrame());
}

// --- playing -------------------------------------------------------------------------------------------------

bool Timeline::play(const std::string& animationName, bool loop) {
    auto it = _animations.find(animationName);
    if (it == _animations.end()) {
        Warning("Timeline: no animation \"%s\"\n", animationName.c_str());
        return false;
    }
    startPlay(it->second.startIndex, it->second.endIndex, it->second.startIndex, loop);
    playObservers().notify({getTarget() ? getTarget()->getName() : std::string(), animationName, loop});
    return true;
}

int Timeline::addPlayObserver(std::function<void(const PlayRecord& record)> observer) {
    return playObservers().add(std::move(observer));
}

void Timeline::removePlayObserver(int id) { playObservers().remove(id); }

void Timeline::gotoFrameAndPlay(int startIndex, bool loop) { startPlay(startIndex, _duration, startIndex, loop); }

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    startPlay(startIndex, endIndex, startIndex, loop);
}

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop) {
    startPlay(startIndex, endIndex, currentIndex, loop);
}

void Timeline::startPlay(int start, int end, int current, bool loop) {
    start = std::max(0, start);
    end = std::max(start, end);
    ++_generation;
    _startFrame = start;
    _endFrame = end;
    _frame = std::clamp(current, start, end);
    _loop = loop;
    _playing = true;
    applyFrame(getCurrentFrame());
}

void Timeline::gotoFrameAndPause(int index) {
    ++_generation;
    _frame = std::max(0, index);
    _playing = false;
    applyFrame(getCurrentFrame());
}

void Timeline::pause() {
    ++_generation;
    _playing = false;
}

void Timeline::resume() {
    ++_generation;
    _playing = true;
}

int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(_frame + 1e-6)); }

void Timeline::setCurrentFrame(int index) {
    _frame = std::clamp(index, _startFrame, _endFrame);
    applyFrame(getCurrentFrame());
}

void Timeline::step(float dt) {
    if (!_playing || !_target || !(dt > 0.0f)) return;
    RefGuard keep(this);
    const unsigned long generation = _generation;
    double left = static_cast<double>(dt) * kFramesPerSecond * _speed;
    for (int frames = 0; left > 0.0 && frames < kMaxFramesPerStep; ++frames) {
        if (_startFrame >= _endFrame) {
            // A one-frame stretch: its end is reached at once, and a loop cannot go round.
            _frame = _endFrame;
            if (!arriveAt(_endFrame, generation)) return;
            _playing = false;
            return;
        }
        const int next = getCurrentFrame() + 1;
        const double toNext = next - _frame;
        // The same tolerance as getCurrentFrame: a position that close below a frame has reached it, or the
        // next step would count from the frame after and pass it (and the end) by.
        if (left + 1e-6 < toNext) {
            _frame += left;
            return;
        }
        left = std::max(0.0, left - toNext);
        _frame = next;
        applyFrame(next);
        if (!arriveAt(next, generation)) return;
        if (next >= _endFrame) {
            if (!_loop) {
                _playing = false;
                return;
            }
            _frame = _startFrame;
            applyFrame(_startFrame);
        }
    }
}

bool Timeline::arriveAt(int frame, unsigned long generation) {
    for (const auto& entry : _animations) {
        if (entry.second.endIndex != frame) continue;
        auto cb = _endCallbacks.find(entry.first);
        if (cb == _endCallbacks.end() || !cb->second) continue;
        std::function<void()> callback = cb->second;  // it may remove itself
        callback();
        if (generation != _generation || !_target) return false;
    }
    if (frame == _endFrame && _lastFrameCallback) {
        std::function<void()> callback = _lastFrameCallback;
        callback();
        if (generation != _generation || !_target) return false;
    }
    return true;
}

// --- named animations and callbacks --------------------------------------------------------------------------

void Timeline::addAnimationInfo(const AnimationInfo& info) { _animations[info.name] = info; }

void Timeline::removeAnimationInfo(const std::string& name) { _animations.erase(name); }

bool Timeline::isAnimationInfoExists(const std::string& name) const { return _animations.count(name) != 0; }

AnimationInfo Timeline::getAnimationInfo(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? AnimationInfo() : it->second;
}

void Timeline::setAnimationEndCallFunc(const std::string& animationName, std::function<void()> callback) {
    _endCallbacks[animationName] = std::move(callback);
}

void Timeline::removeAnimationEndCallFunc(const std::string& animationName) { _endCallbacks.erase(animationName); }

// --- tracks --------------------------------------------------------------------------------------------------

void Timeline::applyFrame(int frame) {
    for (const LayoutTrackDesc& track : _tracks) {
        Node* node = trackNode(_target, track.node);
        if (!node || track.frames.empty()) continue;
        // The key frames around `frame`: before the first the first holds, after the last the last.
        std::size_t i = 0;
        while (i + 1 < track.frames.size() && track.frames[i + 1].frame <= frame) ++i;
        const LayoutKeyFrame& k = track.frames[i];
        const LayoutKeyFrame* n = i + 1 < track.frames.size() && frame > k.frame ? &track.frames[i + 1] : nullptr;
        const double t = n ? static_cast<double>(frame - k.frame) / (n->frame - k.frame) : 0.0;
        auto value = [&](int part) { return n ? lerp(k.value.number[part], n->value.number[part], t) : k.value.number[part]; };
        if (track.property == "visible") {
            node->setVisible(k.value.flag);
        } else if (track.property == "position") {
            node->setPosition(static_cast<float>(value(0)), static_cast<float>(value(1)));
        } else if (track.property == "scale") {
            node->setScaleX(static_cast<float>(value(0)));
            node->setScaleY(static_cast<float>(value(1)));
        } else if (track.property == "rotation") {
            node->setRotation(static_cast<float>(value(0)));
        } else if (track.property == "opacity") {
            node->setOpacity(static_cast<std::uint8_t>(std::clamp(value(0), 0.0, 255.0)));
        }
    }
}

}  // namespace ui
}  // namespace engine
