#pragma once

#include <cassert>
#include <cstdint>

// Intrusive reference count of every shared object. The count is plain: an object is counted by one thread
// at a time, and hand-over between threads happens under the owner's lock.
class NiRefObject {
public:
    NiRefObject() : m_iRefCount(0) {}
    // A copy is a new object that nobody owns yet; assignment leaves the target's own count alone.
    NiRefObject(const NiRefObject&) : m_iRefCount(0) {}
    NiRefObject& operator=(const NiRefObject&) { return *this; }

    virtual ~NiRefObject() {}

    // Destroys the object once its last reference is gone; subclasses may recycle instead.
    virtual void DeleteThis() { delete this; }

    void IncRefCount() { ++m_iRefCount; }

    void DecRefCount() {
        assert(m_iRefCount > 0 && "release of an object nobody holds");
        if (--m_iRefCount == 0) {
            DeleteThis();
        }
    }

    int32_t GetRefCount() const { return m_iRefCount; }

private:
    int32_t m_iRefCount;
};
