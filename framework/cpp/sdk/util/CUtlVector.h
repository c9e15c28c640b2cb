#pragma once

#include <functional>

#include "util/CUtlMemory.h"

// An ordered list on CUtlMemory. Live elements occupy slots 0 to Count() - 1; growing and shifting move
// them as whole objects, so elements that are not trivially copyable (strings, handles) stay intact.
template <class T>
class CUtlVector {
public:
    typedef T ElemType_t;

    explicit CUtlVector(int nGrowSize = 0, int nInitSize = 0)
        : m_Memory(nGrowSize, nInitSize), m_Size(0), m_pElements(m_Memory.Base()) {}

    // Wraps the owner's memory, which already holds numElements constructed elements.
    CUtlVector(T* pMemory, int allocationCount, int numElements = 0)
        : m_Memory(pMemory, allocationCount), m_Size(numElements), m_pElements(m_Memory.Base()) {
        assert(numElements >= 0 && numElements <= allocationCount);
    }

    CUtlVector(const CUtlVector& other)
        : CUtlVector(other.m_Memory.IsExternallyAllocated() ? 0 : other.m_Memory.GetGrowSize()) {
        AddVectorToTail(other);
    }

    CUtlVector(CUtlVector&& other) noexcept : m_Memory(0, 0), m_Size(other.m_Size), m_pElements(nullptr) {
        m_Memory.TakeFrom(other.m_Memory);
        other.m_Size = 0;
        other.ResetDebugCopy();
        ResetDebugCopy();
    }

    CUtlVector& operator=(const CUtlVector& other) {
        if (this != &other) {
            RemoveAll();
            AddVectorToTail(other);
        }
        return *this;
    }

    CUtlVector& operator=(CUtlVector&& other) noexcept {
        if (this != &other) {
            Purge();
            m_Memory.TakeFrom(other.m_Memory);
            m_Size = other.m_Size;
            other.m_Size = 0;
            other.ResetDebugCopy();
            ResetDebugCopy();
        }
        return *this;
    }

    ~CUtlVector() { Purge(); }

    T& operator[](int i) {
        assert(IsValidIndex(i));
        return m_Memory.Base()[i];
    }
    const T& operator[](int i) const {
        assert(IsValidIndex(i));
        return m_Memory.Base()[i];
    }
    T& Element(int i) { return (*this)[i]; }
    const T& Element(int i) const { return (*this)[i]; }

    T* Base() { return m_Memory.Base(); }
    const T* Base() const { return m_Memory.Base(); }
    T* begin() { return Base(); }
    T* end() { return Base() + m_Size; }
    const T* begin() const { return Base(); }
    const T* end() const { return Base() + m_Size; }

    int Count() const { return m_Size; }
    int NumAllocated() const { return m_Memory.NumAllocated(); }
    bool IsValidIndex(int i) const { return i >= 0 && i < m_Size; }
    static int InvalidIndex() { return -1; }

    // Appends a copy; returns its index, or -1 when no room can be made (full external memory, overflow).
    int AddToTail() { return InsertBefore(m_Size); }
    int AddToTail(const T& src) { return InsertBefore(m_Size, src); }
    int AddToTail(T&& src) { return InsertBefore(m_Size, std::move(src)); }

    // Opens a slot at index (later elements move up one) and constructs the element there.
    int InsertBefore(int index) { return Emplace(index); }
    int InsertBefore(int index, const T& src) { return Emplace(index, src); }
    int InsertBefore(int index, T&& src) { return Emplace(index, std::move(src)); }

    // Appends copies of all of src's elements; returns the index of the first one added (the old count),
    // or -1 when no room can be made.
    int AddVectorToTail(const CUtlVector& src) {
        int base = m_Size;
        int n = src.m_Size;
        if (n > INT_MAX - base || !MakeRoom(base + n)) {
            return -1;
        }
        // By index: src may be this vector, whose memory may just have moved.
        for (int i = 0; i < n; ++i) {
            new (Base() + base + i) T(src.Base()[i]);
            ++m_Size;
        }
        return base;
    }

    // Empties the vector, then fills it with copies of the n elements of a plain array.
    void CopyArray(const T* pArray, int n) {
        if (n > 0 && PointsInto(pArray)) {
            CUtlVector copy;
            copy.CopyArray(pArray, n);
            *this = std::move(copy);
            return;
        }
        RemoveAll();
        if (n <= 0 || !MakeRoom(n)) {
            return;
        }
        for (int i = 0; i < n; ++i) {
            new (Base() + i) T(pArray[i]);
            ++m_Size;
        }
    }

    // Index of the first element equal to src, or -1.
    int Find(const T& src) const {
        for (int i = 0; i < m_Size; ++i) {
            if (Base()[i] == src) {
                return i;
            }
        }
        return -1;
    }
    bool HasElement(const T& src) const { return Find(src) >= 0; }

    // Destroys the element at index and moves the later ones down (order kept).
    void Remove(int index) { RemoveMultiple(index, 1); }

    // Removes the first element equal to src; false when there is none.
    bool FindAndRemove(const T& src) {
        int i = Find(src);
        if (i < 0) {
            return false;
        }
        Remove(i);
        return true;
    }

    // Destroys n elements from index and closes the gap.
    void RemoveMultiple(int index, int n) {
        assert(index >= 0 && n >= 0 && index <= m_Size - n);
        if (index < 0 || n <= 0 || index > m_Size - n) {
            return;
        }
        ShiftElementsLeft(index, n);
        for (int i = m_Size - 1; i >= m_Size - n; --i) {
            Base()[i].~T();
        }
        m_Size -= n;
    }

    // Destroys the elements from last to first; the memory is kept.
    void RemoveAll() {
        for (int i = m_Size - 1; i >= 0; --i) {
            Base()[i].~T();
        }
        m_Size = 0;
    }

    void Purge() {
        RemoveAll();
        m_Memory.Purge();
        ResetDebugCopy();
    }

    // Raises the count by num after making room; returns the index of the first new slot, or -1. Plain
    // data slots are left raw for the caller to fill; other types are default-constructed so that every
    // counted slot holds a live element.
    int GrowVector(int num = 1) {
        if (num <= 0) {
            return m_Size;
        }
        if (num > INT_MAX - m_Size || !MakeRoom(m_Size + num)) {
            return -1;
        }
        int first = m_Size;
        if constexpr (!std::is_trivially_copyable<T>::value) {
            for (int i = 0; i < num; ++i) {
                new (Base() + first + i) T();
            }
        }
        m_Size += num;
        return first;
    }

    // Makes room for num elements in all (exactly, when the memory is smaller).
    bool EnsureCapacity(int num) {
        bool ok = m_Memory.EnsureCapacity(num, [this](T* pNew, T* pOld) { Relocate(pNew, pOld); });
        ResetDebugCopy();
        return ok;
    }

    // Moves the elements from index on num places up; the last num elements are overwritten, and the num
    // slots from index keep moved-from values for the caller to replace.
    void ShiftElementsRight(int index, int num = 1) {
        int numToMove = m_Size - index - num;
        if (index < 0 || num < 1 || numToMove <= 0) {
            return;
        }
        T* base = Base();
        if constexpr (std::is_trivially_copyable<T>::value) {
            memmove(static_cast<void*>(base + index + num), base + index, numToMove * sizeof(T));
        } else {
            for (int i = m_Size - 1; i >= index + num; --i) {
                base[i] = std::move(base[i - num]);
            }
        }
    }

    // Moves the elements behind index + num down num places; the last num slots keep moved-from values.
    void ShiftElementsLeft(int index, int num = 1) {
        int numToMove = m_Size - index - num;
        if (index < 0 || num < 1 || numToMove <= 0) {
            return;
        }
        T* base = Base();
        if constexpr (std::is_trivially_copyable<T>::value) {
            memmove(static_cast<void*>(base + index), base + index + num, numToMove * sizeof(T));
        } else {
            for (int i = index; i < m_Size - num; ++i) {
                base[i] = std::move(base[i + num]);
            }
        }
    }

private:
    bool PointsInto(const T* p) const {
        std::less<const T*> less;
        return !less(p, Base()) && less(p, Base() + m_Size);
    }

    // Move-constructs the live elements into new slots and destroys the old ones.
    void Relocate(T* pNew, T* pOld) {
        for (int i = 0; i < m_Size; ++i) {
            new (pNew + i) T(std::move(pOld[i]));
            pOld[i].~T();
        }
    }

    bool MakeRoom(int needed) {
        if (needed <= m_Memory.NumAllocated()) {
            return true;
        }
        bool ok = m_Memory.Grow(needed - m_Memory.NumAllocated(),
                                [this](T* pNew, T* pOld) { Relocate(pNew, pOld); });
        ResetDebugCopy();
        return ok;
    }

    // The new element is built before any slot moves, so an argument that refers into this vector is read
    // while it is still valid.
    template <class... Args>
    int Emplace(int index, Args&&... args) {
        assert(index >= 0 && index <= m_Size);
        if (index < 0 || index > m_Size || m_Size == INT_MAX) {
            return -1;
        }
        T value(std::forward<Args>(args)...);
        if (!MakeRoom(m_Size + 1)) {
            return -1;
        }
        T* base = Base();
        if constexpr (std::is_trivially_copyable<T>::value) {
            memmove(static_cast<void*>(base + index + 1), base + index, (m_Size - index) * sizeof(T));
            new (base + index) T(std::move(value));
        } else if (index == m_Size) {
            new (base + index) T(std::move(value));
        } else {
            new (base + m_Size) T(std::move(base[m_Size - 1]));
            for (int i = m_Size - 1; i > index; --i) {
                base[i] = std::move(base[i - 1]);
            }
            base[index] = std::move(value);
        }
        ++m_Size;
        return index;
    }

    void ResetDebugCopy() { m_pElements = m_Memory.Base(); }

    CUtlMemory<T> m_Memory;
    int m_Size;
    T* m_pElements;  // copy of the element pointer for debuggers
};
