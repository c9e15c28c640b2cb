#include "threads/Thread.h"

#include <cerrno>
#include <exception>

#include "base/Spew.h"
#include "threads/Exception.h"

namespace Vesk {

namespace {

// The Thread object whose Run() the calling thread executes.
thread_local const Thread* t_pCurrentThread = nullptr;

// Thrown by Terminate(): unwinds Run() back to the wrapper, which ends the thread.
struct TerminateSignal {};

}  // namespace

Thread::Thread() : m_hThread(), m_bStarted(false), m_pState(std::make_shared<State>()) {}

Thread::~Thread() {
    if (IsCallingThread()) {
        // Released from inside Run(): the thread cannot wait for itself.
        pthread_detach(pthread_self());
        t_pCurrentThread = nullptr;
        return;
    }
    if (m_bStarted) {
        if (m_pState->running.load()) {
            // The subclass is gone already; only a Run() that no longer touches its object ends well.
            Warning("Vesk::Thread: destroyed while its thread runs, waiting for it\n");
        }
        pthread_join(m_hThread, nullptr);
    }
}

bool Thread::IsCallingThread() const {
    return t_pCurrentThread == this;
}

int Thread::Start() {
    if (m_bStarted) {
        if (m_pState->running.load()) {
            return EBUSY;
        }
        WaitFor();
    }
    std::shared_ptr<State> state = m_pState;
    state->go = false;
    state->running.store(true);
    m_bStarted = true;
    pthread_t handle;
    int result = pthread_create(&handle, nullptr, &Thread::ThreadWrapper, new StartInfo{this, state});
    if (result != 0) {
        m_bStarted = false;
        state->running.store(false);
        return result;
    }
    m_hThread = handle;
    // From here on the thread may run, and Run() may even delete this object.
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->go = true;
    }
    state->cv.notify_one();
    return result;
}

void Thread::Terminate() {
    if (IsCallingThread()) {
        throw TerminateSignal();
    }
}

void Thread::WaitFor() {
    if (m_bStarted && !IsCallingThread()) {
        pthread_join(m_hThread, nullptr);
        m_bStarted = false;
    }
}

bool Thread::IsComplete() const {
    return !m_pState->running.load();
}

void* Thread::ThreadWrapper(void* pStartInfo) {
    std::unique_ptr<StartInfo> info(static_cast<StartInfo*>(pStartInfo));
    // Marks the end however Run() leaves.
    struct DoneFlag {
        std::shared_ptr<State> state;
        ~DoneFlag() { state->running.store(false); }
    } done{info->state};
    {
        std::unique_lock<std::mutex> lock(info->state->mutex);
        info->state->cv.wait(lock, [&info] { return info->state->go; });
    }
    Thread* self = info->self;
    t_pCurrentThread = self;
    try {
        self->Run();
    } catch (const TerminateSignal&) {
        // Terminate() from inside Run(): a normal end.
    } catch (const Exception& e) {
        Warning("%s", e.GetDesc().c_str());
    } catch (const std::exception& e) {
        Warning("%s", e.what());
    } catch (...) {
        Warning("Vesk::Thread: Run() ended with an unknown exception\n");
    }
    t_pCurrentThread = nullptr;
    return nullptr;
}

}  // namespace Vesk
