#pragma once

#include <mutex>

namespace Vesk {

// One mutex.
class Atomic {
public:
    Atomic() = default;
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;
    virtual ~Atomic() = default;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};

// Holds a mutex locked for its own lifetime.
class AutoLock {
public:
    explicit AutoLock(std::mutex& mutex) : m_pMutex(&mutex), m_pAtomic(nullptr) { m_pMutex->lock(); }
    explicit AutoLock(Atomic& atomic) : m_pMutex(nullptr), m_pAtomic(&atomic) { m_pAtomic->Lock(); }
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;
    ~AutoLock() {
        if (m_pMutex) {
            m_pMutex->unlock();
        } else {
            m_pAtomic->Unlock();
        }
    }

private:
    std::mutex* m_pMutex;
    Atomic* m_pAtomic;
};

}  // namespace Vesk
