#pragma once

#include <functional>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

// A busy note's time limit on the engine clock: the call runs once when the time passes unless it was
// cancelled first. Cancelled when it goes. Engine thread.
class EntryTimeout {
public:
    static constexpr float kSeconds = 10.0f;

    EntryTimeout() = default;
    ~EntryTimeout() { Cancel(); }
    EntryTimeout(const EntryTimeout&) = delete;
    EntryTimeout& operator=(const EntryTimeout&) = delete;

    void Start(std::function<void()> expired) {
        Cancel();
        m_expired = std::move(expired);
        m_running = true;
        engine::Director::getInstance()->getScheduler()->scheduleOnce(
            [this](float) {
                m_running = false;
                std::function<void()> call = m_expired;
                call();
            },
            this, kSeconds, kKey);
    }
    void Cancel() {
        if (m_running) {
            engine::Director::getInstance()->getScheduler()->unschedule(kKey, this);
            m_running = false;
        }
    }
    bool IsRunning() const { return m_running; }

private:
    static constexpr const char* kKey = "EntryTimeout";

    std::function<void()> m_expired;
    bool m_running = false;
};
