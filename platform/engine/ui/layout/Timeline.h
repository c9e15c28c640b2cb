#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/ui/layout/LayoutDescription.h"

namespace engine {
namespace ui {

// A named stretch of a timeline's frames.
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

// The animation timeline of a layout: frames at 60 per second (times the speed), run as an action on the
// layout's node and advanced by the engine clock in the actions step. It never finishes by itself; it plays a
// stretch of frames once or in a loop, or holds a frame.
//
// Callbacks, each when the playing frame arrives at a frame:
//   - the animation-end callback of every named animation whose last frame it is (during any play that
//     passes it);
//   - the last-frame callback at the last frame of the stretch being played (every round of a loop).
// A callback may play, pause or stop the timeline, or drop its node: the rest of that pass's frames are then
// not played. Property tracks (visible, position, scale, rotation, opacity of named nodes below the target)
// are applied at every frame.
class Timeline : public Action {
public:
    static constexpr float kFramesPerSecond = 60.0f;

    static Timeline* create();
    // From a layout description's timeline.
    static Timeline* create(const LayoutTimelineDesc& desc);

    Timeline* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}

    // --- playing --------------------------------------------------------------------------------------------
    // A named animation; false (nothing changes) when there is none of that name.
    bool play(const std::string& animationName, bool loop);
    void gotoFrameAndPlay(int startIndex, bool loop = true);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop);
    void gotoFrameAndPause(int index);
    void pause();
    void resume();
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }

    void setTimeSpeed(float speed) { _speed = speed > 0 ? speed : 0; }
    float getTimeSpeed() const { return _speed; }
    // The last frame of the whole timeline.
    void setDuration(int duration) { _duration = duration > 0 ? duration : 0; }
    int getDuration() const { return _duration; }
    // The stretch being played.
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    int getCurrentFrame() const;
    void setCurrentFrame(int index);

    // Told of every play of a named animation (for the desktop host): the name of the node the timeline runs
    // on (empty when it runs on none), the animation, whether it loops. Any thread may add and remove.
    struct PlayRecord {
        std::string node;
        std::string animation;
        bool loop = false;
    };
    static int addPlayObserver(std::function<void(const PlayRecord& record)> observer);
    static void removePlayObserver(int id);

    // --- named animations -----------------------------------------------------------------------------------
    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    bool isAnimationInfoExists(const std::string& name) const;
    // An empty info for an unknown name.
    AnimationInfo getAnimationInfo(const std::string& name) const;

    // --- callbacks ------------------------------------------------------------------------------------------
    void setLastFrameCallFunc(std::function<void()> callback) { _lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }
    void setAnimationEndCallFunc(const std::string& animationName, std::function<void()> callback);
    void removeAnimationEndCallFunc(const std::string& animationName);
    // Drops every animation-end callback.
    void clearFrameEndCallFuncs() { _endCallbacks.clear(); }

    void addTrack(const LayoutTrackDesc& track) { _tracks.push_back(track); }

protected:
    Timeline() = default;

private:
    void startPlay(int start, int end, int current, bool loop);
    void applyFrame(int frame);
    // Calls the callbacks due at `frame`; false when one of them changed what plays.
    bool arriveAt(int frame, unsigned long generation);

    std::map<std::string, AnimationInfo> _animations;
    std::map<std::string, std::function<void()>> _endCallbacks;
    std::function<void()> _lastFrameCallback;
    std::vector<LayoutTrackDesc> _tracks;
    int _duration = 0;
    float _speed = 1.0f;
    int _startFrame = 0;
    int _endFrame = 0;
    double _frame = 0.0;
    bool _playing = false;
    bool _loop = false;
    unsigned long _generation = 0;  // counts play changes, so a callback's change stops the step
};

}  // namespace ui
}  // namespace engine
