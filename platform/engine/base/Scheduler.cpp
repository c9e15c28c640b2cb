/*
 * Runs timers and per-target updates from the dt of each pass, and queues posted functions until
 * `runPostedFunctions` takes them. An entry sits both in `_entries`, which sets the firing order,
 * and in `_byTarget`, which serves lookups. Cancelling marks the entry and takes it out of
 * `_byTarget` at once, while `_entries` is swept later, so that a pass can walk it by index. The
 * mutex guards just the posted queue; timer state belongs to the engine thread.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Director.h"

namespace engine {

namespace {
// Interval sums such as 3 x (1/60) must reach 0.05 despite rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// One timer or update. `repeat` counts the fires after the first, and `elapsed` restarts at each
// fire of a timer. While `waitingForDelay` is set, the timer is measured against `delay` instead
// of `interval`.
struct Scheduler::Entry {
    ScheduleCallback callback;
    const void* target = nullptr;
    std::string key;
    bool isUpdate = false;
    float interval = 0.0f;
    unsigned int repeat = kRepeatForever;
    float delay = 0.0f;
    bool waitingForDelay = false;
    unsigned int timesExecuted = 0;
    double elapsed = 0.0;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::schedule(ScheduleCallback callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    ENGINE_ASSERT_ENGINE_THREAD();
    if (!callback) return;
    // A replaced timer starts afresh: its count and elapsed time are lost and it moves to the end
    // of the firing order.
    if (EntryPtr old = find(target, key, false)) cancel(old);
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->key = key;
    entry->interval = std::max(0.0f, interval);
    entry->repeat = repeat;
    entry->delay = std::max(0.0f, delay);
    // Without a positive delay the first fire is measured against `interval`, like the later ones.
    entry->waitingForDelay = delay > 0.0f;
    // Passing false does not lift a pause that is already set on the target; that takes
    // `resumeTarget`.
    if (paused) _pausedTargets.insert(target);
    add(entry);
}

void Scheduler::schedule(ScheduleCallback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(ScheduleCallback callback, void* target, float delay, const std::string& key) {
    schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (EntryPtr entry = find(target, key, false)) cancel(entry);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return find(target, key, false) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, ScheduleCallback callback, bool paused) {
    ENGINE_ASSERT_ENGINE_THREAD();
    if (!callback) return;
    if (EntryPtr old = find(target, std::string(), true)) cancel(old);
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->isUpdate = true;
    if (paused) _pausedTargets.insert(target);
    add(entry);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (EntryPtr entry = find(target, std::string(), true)) cancel(entry);
}

bool Scheduler::isUpdateScheduled(const void* target) const { return find(target, std::string(), true) != nullptr; }

void Scheduler::unscheduleAllForTarget(void* target) {
    ENGINE_ASSERT_ENGINE_THREAD();
    auto it = _byTarget.find(target);
    if (it != _byTarget.end()) {
        // Works on a copy, because `cancel` erases from this very list and drops the map node once
        // it is empty.
        std::vector<EntryPtr> entries = it->second;
        for (const EntryPtr& entry : entries) cancel(entry);
    }
    // Pauses are keyed by address, so a pause left behind would also hold back a later object at
    // the same address.
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    std::vector<EntryPtr> entries = _entries;
    for (const EntryPtr& entry : entries) cancel(entry);
    _pausedTargets.clear();
    // `cancel` sweeps in batches and can leave a remainder. Inside a pass the sweep waits for the
    // end of `update`.
    if (!_updating) compact();
}

void Scheduler::pauseTarget(void* target) { _pausedTargets.insert(target); }

void Scheduler::resumeTarget(void* target) { _pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return _pausedTargets.count(target) != 0; }

std::size_t Scheduler::scheduledCount() const { return _active; }

void Scheduler::add(const EntryPtr& entry) {
    _entries.push_back(entry);
    _byTarget[entry->target].push_back(entry);
    ++_active;
}

void Scheduler::cancel(const EntryPtr& entry) {
    // Cancelled entries stay in `_entries` until swept, so `unscheduleAll` can meet them again;
    // counting them twice would upset `_active` and `_cancelled`.
    if (entry->cancelled) return;
    entry->cancelled = true;
    --_active;
    auto it = _byTarget.find(entry->target);
    if (it != _byTarget.end()) {
        auto& list = it->second;
        // `entry` must be the caller's own pointer and not a reference into this list, whose
        // elements the removal shifts.
        list.erase(std::remove(list.begin(), list.end(), entry), list.end());
        if (list.empty()) _byTarget.erase(it);
    }
    ++_cancelled;
    // The callback may be the one running now: the running pass holds its own reference to the entry. Sweeping
    // is batched, so that tearing down many timers stays linear.
    if (!_updating && _cancelled > 32 && _cancelled * 2 > _entries.size()) compact();
}

void Scheduler::compact() {
    if (_cancelled == 0) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const EntryPtr& e) { return e->cancelled; }),
                   _entries.end());
    _cancelled = 0;
}

Scheduler::EntryPtr Scheduler::find(const void* target, const std::string& key, bool update) const {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return nullptr;
    for (const EntryPtr& entry : it->second) {
        // An update matches whatever the key, so it never collides with a timer, not even one with
        // an empty key.
        if (entry->isUpdate == update && (update || entry->key == key)) return entry;
    }
    return nullptr;
}

void Scheduler::update(float dt) {
    // A nested call leaves the flag and the sweep to the outermost pass, whose index loop needs
    // `_entries` to keep its positions.
    bool outer = !_updating;
    _updating = true;
    const std::size_t count = _entries.size();  // what is scheduled now starts next pass
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, since a callback that schedules something may reallocate `_entries`.
        EntryPtr entry = _entries[i];
        if (entry->cancelled || _pausedTargets.count(entry->target)) continue;
        entry->elapsed += dt;
        if (entry->isUpdate) {
            entry->callback(dt);
            continue;
        }
        double due = entry->waitingForDelay ? entry->delay : entry->interval;
        if (entry->elapsed + kTimeEpsilon < due) continue;
        float sinceLast = static_cast<float>(entry->elapsed);
        // The excess is not carried over: with interval 0.5 and dt 0.3 the timer fires on the
        // second pass with 0.6 and then counts from 0 again, not from 0.1.
        entry->elapsed = 0.0;
        entry->waitingForDelay = false;
        ++entry->timesExecuted;
        // With `repeat` 2 the third fire is the last (3 > 2).
        bool last = entry->repeat != kRepeatForever && entry->timesExecuted > entry->repeat;
        if (last) cancel(entry);  // before the call, so that the callback may schedule the key again
        entry->callback(sinceLast);  // `entry` keeps the callback alive even if it unschedules itself
    }
    if (outer) {
        _updating = false;
        compact();
    }
}

void Scheduler::performFunctionInEngineThread(std::function<void()> function) {
    if (!function) return;
    {
        std::lock_guard<std::mutex> lock(_postedMutex);
        _posted.push_back(std::move(function));
    }
    _postedCondition.notify_all();
}

std::size_t Scheduler::pendingFunctionCount() const {
    std::lock_guard<std::mutex> lock(_postedMutex);
    return _posted.size();
}

void Scheduler::removeAllFunctionsToBePerformedInEngineThread() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_postedMutex);
        // Functions already taken by a running `runPostedFunctions` are not in `_posted` any more
        // and still run.
        dropped.swap(_posted);
    }
    // Destroyed outside the lock: a captured object's destructor may post again.
}

bool Scheduler::waitForPostedFunction(double timeoutSeconds) const {
    std::unique_lock<std::mutex> lock(_postedMutex);
    // The predicate is tested before waiting and after each wake-up, so a filled queue returns at
    // once and a spurious wake-up does not count.
    return _postedCondition.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                     [this] { return !_posted.empty(); });
}

void Scheduler::runPostedFunctions() {
    std::vector<std::function<void()>> snapshot;
    {
        std::lock_guard<std::mutex> lock(_postedMutex);
        // The functions run without the lock, so they can post again; with it held, that would
        // lock the same non-recursive mutex twice.
        snapshot.swap(_posted);
    }
    for (auto& function : snapshot) function();
}

}  // namespace engine
