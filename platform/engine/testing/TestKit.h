#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/Event.h"
#include "engine/event/KeyCode.h"

namespace engine {
class GLView;
class ManualClock;

namespace testing {

constexpr float kPassStep = 1.0f / 60.0f;

// A view of the given frame with a show-all design resolution, set on the director.
GLView* installView(const Size& frame, const Size& design);

// Input through the director's queue, delivered at the input step of one pass run here.
void touch(EventTouch::Phase phase, const Vec2& location, int id = 0);
// Down and up at one point, in one pass.
void tapAt(const Vec2& location, int id = 0);
// Down at `from`, moves through `path`, up at the last point, one pass per step.
void drag(const Vec2& from, const std::vector<Vec2>& path, int id = 0);
// Pressed and released in one pass.
void pressKey(KeyCode key);

// A fresh temporary folder, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With a trailing "/".
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

// A fresh engine for one test: the manual clock (now 0, fixed wall time), an empty director, a temporary
// writable folder, no search paths. The destructor drops what the test left (scene, timers, listeners, posted
// functions, the pool) and removes the folder.
class EngineScope {
public:
    EngineScope();
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    ManualClock& clock() const { return *_clock; }
    // The writable folder, with a trailing "/".
    const std::string& writablePath() const { return _writable.path(); }

private:
    TempDir _writable;
    ManualClock* _clock;
};

// Runs `count` passes of `dt` each.
void runPasses(int count, float dt = kPassStep);
// Runs passes of `step` until `seconds` of clock time have passed (the last pass may be shorter).
void advance(double seconds, float step = kPassStep);

// Something outside the engine queue that is still working (a worker thread with a transfer in flight).
// Returns true while busy.
using BusyProbe = std::function<bool()>;
int addBusyProbe(BusyProbe probe);
void removeBusyProbe(int id);

// Runs passes of `step` until, after a pass, nothing is posted, no scene change is pending and every busy
// probe is idle. While only probes are busy it waits (real time, bounded by `timeoutSeconds`) for something to
// be posted. False when `maxPasses` or the time-out ran out first.
bool runUntilIdle(int maxPasses = 1000, double timeoutSeconds = 5.0, float step = kPassStep);


}  // namespace testing
}  // namespace engine
