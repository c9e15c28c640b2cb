#pragma once

#include <utility>

#include "base/NiRefObject.h"

// Owning handle of a NiRefObject: a non-null target always carries exactly one reference for each handle.
template <class T>
class NiPointer {
public:
    NiPointer(T* pObject = nullptr) : m_pObject(pObject) {
        if (m_pObject) {
            m_pObject->IncRefCount();
        }
    }

    NiPointer(const NiPointer& other) : NiPointer(other.m_pObject) {}

    template <class U>
    NiPointer(const NiPointer<U>& other) : NiPointer(static_cast<U*>(other)) {}

    // Moving hands the reference over; the count does not change.
    NiPointer(NiPointer&& other) noexcept : m_pObject(other.m_pObject) { other.m_pObject = nullptr; }

    ~NiPointer() {
        if (m_pObject) {
            m_pObject->DecRefCount();
        }
    }

    NiPointer& operator=(const NiPointer& other) { return *this = other.m_pObject; }

    template <class U>
    NiPointer& operator=(const NiPointer<U>& other) {
        return *this = static_cast<U*>(other);
    }

    // The new target is taken before the old one is released, so an old target that owns the new one
    // cannot free it first.
    NiPointer& operator=(T* pObject) {
        if (m_pObject != pObject) {
            if (pObject) {
                pObject->IncRefCount();
            }
            T* pOld = m_pObject;
            m_pObject = pObject;
            if (pOld) {
                pOld->DecRefCount();
            }
        }
        return *this;
    }

    NiPointer& operator=(NiPointer&& other) noexcept {
        if (this != &other) {
            T* pOld = m_pObject;
            m_pObject = other.m_pObject;
            other.m_pObject = nullptr;
            if (pOld) {
                pOld->DecRefCount();
            }
        }
        return *this;
    }

    operator T*() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    T* operator->() const { return m_pObject; }

private:
    T* m_pObject;
};
