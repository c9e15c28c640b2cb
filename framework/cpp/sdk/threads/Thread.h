#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "threads/Atomic.h"
#include "vesk/Object.h"

namespace Vesk {

class Runnable : public Object {
public:
    virtual void Run() = 0;
};

// A system thread that runs Run(). Owners wait for the thread (WaitFor) before they destroy it; the
// destructor waits for a thread that still runs, with a warning, unless it runs on that thread itself (Run()
// may release the last reference to its object).
class Thread : public Runnable, public Atomic {
public:
    Thread();
    ~Thread() override;

    void Run() override = 0;
    // Starts the thread; the system's result (0 on success). A thread still running is not started twice.
    virtual int Start();
    // Ends the calling thread when it is this object's thread (for use from inside Run()): unwinds Run(), so
    // a catch (...) in Run() must rethrow.
    virtual void Terminate();
    // Waits for the thread to end.
    virtual void WaitFor();
    // True while no thread runs: none was started, or the last one has ended.
    virtual bool IsComplete() const;

    // The thread's name: empty, nothing names one.
    const std::string& GetName() const { return m_szName; }

private:
    // Shared with the running thread, which may outlive this object.
    struct State {
        std::atomic<bool> running{false};
        std::mutex mutex;
        std::condition_variable cv;
        bool go = false;  // Start() has finished with the object
    };
    struct StartInfo {
        Thread* self;
        std::shared_ptr<State> state;
    };
    static void* ThreadWrapper(void* pStartInfo);
    bool IsCallingThread() const;

    pthread_t m_hThread;
    std::string m_szName;
    bool m_bStarted;  // a thread was started and not joined yet
    std::shared_ptr<State> m_pState;
};

}  // namespace Vesk
