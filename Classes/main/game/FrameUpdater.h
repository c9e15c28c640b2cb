#pragma once

#include <memory>
#include <mutex>

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"

// The periodic call of an app object: the engine scheduler calls Update at the owner's interval, which
// forwards to target->Update(dt) under the lock until the owner shuts the updater down.
//
// Owner protocol: set the target, schedule with ScheduleFrameUpdater, and call Shutdown before the target
// goes away. A tick that was already due when Shutdown ran finds no target.
template <class T>
class FrameUpdater : public engine::Ref {
public:
    // The scheduler key of the updater's timer.
    static constexpr const char* kScheduleKey = "FrameUpdater::Update";

    FrameUpdater() = default;
    ~FrameUpdater() override { engine::Director::getInstance()->getScheduler()->unschedule(kScheduleKey, this); }

    void SetTarget(T* target) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_target = target;
    }

    void Update(float dt) {
        // Held for the call: an owner may release the updater from inside its own tick, and the object
        // must outlive the unlock below.
        retain();
        {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            if (m_target) {
                m_target->Update(dt);
            }
        }
        release();
    }

    // Clears the target and unschedules. Waits for a tick in progress on another thread; from inside the
    // updater's own tick the lock is already held by this thread and is taken again. Off the engine thread
    // the timer is taken out on the engine's next pass (the scheduler is the engine's alone); no tick
    // reaches the target after this returns either way.
    void Shutdown() {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_target = nullptr;
        engine::Director* director = engine::Director::getInstance();
        if (director->isEngineThread()) {
            director->getScheduler()->unschedule(kScheduleKey, this);
            return;
        }
        // Kept alive by the posted call, whether it runs or is dropped.
        retain();
        std::shared_ptr<FrameUpdater> held(this, [](FrameUpdater* updater) { updater->release(); });
        director->getScheduler()->performFunctionInEngineThread(
            [held] { engine::Director::getInstance()->getScheduler()->unschedule(kScheduleKey, held.get()); });
    }

private:
    T* m_target = nullptr;
    std::recursive_mutex m_lock;
};

// Schedules the updater's Update on the engine scheduler every interval seconds (0: every pass), repeating
// for ever, without delay, not paused. Engine thread.
template <class T>
void ScheduleFrameUpdater(FrameUpdater<T>* updater, float interval) {
    engine::Director::getInstance()->getScheduler()->schedule([updater](float dt) { updater->Update(dt); }, updater,
                                                              interval, engine::kRepeatForever, 0.0f, false,
                                                              FrameUpdater<T>::kScheduleKey);
}
