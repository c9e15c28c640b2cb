#pragma once

#include <atomic>

namespace engine {

// Reference count of engine objects. A new object is owned by its creator (count 1); `autorelease` hands that
// reference to the pool, which drops it at the end of the current engine pass.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Releases once at the end of the current pass (once per call).
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

protected:
    Ref();
    virtual ~Ref();

private:
    std::atomic<unsigned int> _referenceCount;
};

// Autoreleases a newly made object and returns it (the create functions' common tail).
template <typename T>
inline T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// Drops a reference held in `p` (if any) and nulls it.
template <typename T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Holds `value` in `slot`: retains the new one before releasing the old one.
template <typename T>
inline void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace engine
