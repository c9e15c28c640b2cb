#pragma once

#include "util/CUtlVector.h"

// A stack on the vector's memory rules; the top is the last element.
template <class T>
class CUtlStack {
public:
    explicit CUtlStack(int nGrowSize = 0, int nInitSize = 0) : m_Elements(nGrowSize, nInitSize) {}

    T& operator[](int i) { return m_Elements[i]; }
    const T& operator[](int i) const { return m_Elements[i]; }
    T& Element(int i) { return m_Elements[i]; }
    const T& Element(int i) const { return m_Elements[i]; }

    T& Top() { return m_Elements[m_Elements.Count() - 1]; }
    const T& Top() const { return m_Elements[m_Elements.Count() - 1]; }

    int Count() const { return m_Elements.Count(); }
    bool IsEmpty() const { return m_Elements.Count() == 0; }
    int NumAllocated() const { return m_Elements.NumAllocated(); }

    // Returns the new element's index, or -1 when no room can be made.
    int Push() { return m_Elements.AddToTail(); }
    int Push(const T& src) { return m_Elements.AddToTail(src); }
    int Push(T&& src) { return m_Elements.AddToTail(std::move(src)); }

    // Destroys the top element; nothing happens on an empty stack.
    void Pop() {
        if (!IsEmpty()) {
            m_Elements.Remove(m_Elements.Count() - 1);
        }
    }
    // Moves the top element out, then pops it; false on an empty stack.
    bool Pop(T& out) {
        if (IsEmpty()) {
            return false;
        }
        out = std::move(Top());
        Pop();
        return true;
    }

    void RemoveAll() { m_Elements.RemoveAll(); }
    void Purge() { m_Elements.Purge(); }

private:
    CUtlVector<T> m_Elements;
};
