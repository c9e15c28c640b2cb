#pragma once

#include <climits>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

using ScheduleCallback = std::function<void(float dt)>;

// `repeat` value for a callback that runs until it is unscheduled.
constexpr unsigned int kRepeatForever = UINT_MAX - 1;

// Timers and per-target updates of the engine thread, plus the queue of functions posted from any thread.
//
// A timer is keyed by (target, key). Each pass adds the pass's dt to every active timer; a timer fires at most
// once per pass, with dt = time since it last fired (or since it was scheduled), when that reaches its delay
// (first fire) or interval. Interval 0 fires every pass. Timers and updates run in the order they were
// scheduled. Unscheduling, also from inside a callback, takes effect at once; what is scheduled during a pass
// starts counting on the next pass. Paused targets neither fire nor count time.
//
// `performFunctionInEngineThread` may be called from any thread. The director runs the queue once per pass as a
// snapshot: what is posted while the queue runs waits for the next pass.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires `repeat` more times after the first (so 0 = once); scheduling a key again replaces it.
    // `paused` pauses the whole target.
    void schedule(ScheduleCallback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(ScheduleCallback callback, void* target, float interval, bool paused, const std::string& key);
    void scheduleOnce(ScheduleCallback callback, void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // A per-pass update of the target (one per target).
    void scheduleUpdate(void* target, ScheduleCallback callback, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // Timers and the update of the target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Number of active timers and updates.
    std::size_t scheduledCount() const;

    // Any thread.
    void performFunctionInEngineThread(std::function<void()> function);
    std::size_t pendingFunctionCount() const;
    // Drops what is queued and not yet run.
    void removeAllFunctionsToBePerformedInEngineThread();
    // Blocks until the queue is not empty or `timeoutSeconds` of real time passed; true when not empty.
    bool waitForPostedFunction(double timeoutSeconds) const;

    // Pass steps, called by the director.
    void update(float dt);
    void runPostedFunctions();

private:
    struct Entry;
    using EntryPtr = std::shared_ptr<Entry>;

    void add(const EntryPtr& entry);
    void cancel(const EntryPtr& entry);
    void compact();
    EntryPtr find(const void* target, const std::string& key, bool update) const;

    std::vector<EntryPtr> _entries;  // in scheduling order; cancelled ones are swept out
    std::unordered_map<const void*, std::vector<EntryPtr>> _byTarget;
    std::unordered_set<const void*> _pausedTargets;
    bool _updating = false;
    std::size_t _active = 0;
    std::size_t _cancelled = 0;  // cancelled entries not yet swept out of `_entries`

    mutable std::mutex _postedMutex;
    mutable std::condition_variable _postedCondition;
    std::vector<std::function<void()>> _posted;
};

}  // namespace engine
