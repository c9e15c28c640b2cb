#pragma once

#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of raw slots. Slots are not constructed or destroyed here: the container on top knows
// which slots hold live elements and moves them when the memory is reallocated.
template <class T>
class CUtlMemory {
public:
    static_assert(alignof(T) <= alignof(std::max_align_t), "slots come from malloc");

    // Grow size of memory that the owner supplied: never grown or freed here.
    static constexpr int EXTERNAL_BUFFER_MARKER = -1;

    explicit CUtlMemory(int nGrowSize = 0, int nInitAllocationCount = 0)
        : m_pMemory(nullptr), m_nAllocationCount(0), m_nGrowSize(nGrowSize < 0 ? 0 : nGrowSize) {
        if (nInitAllocationCount > 0) {
            Reallocate(nInitAllocationCount, [](T*, T*) {});
        }
    }

    CUtlMemory(T* pMemory, int numElements)
        : m_pMemory(pMemory),
          m_nAllocationCount(numElements < 0 ? 0 : numElements),
          m_nGrowSize(EXTERNAL_BUFFER_MARKER) {}

    CUtlMemory(const CUtlMemory&) = delete;
    CUtlMemory& operator=(const CUtlMemory&) = delete;

    ~CUtlMemory() { Purge(); }

    T& operator[](int i) {
        assert(IsIdxValid(i));
        return m_pMemory[i];
    }
    const T& operator[](int i) const {
        assert(IsIdxValid(i));
        return m_pMemory[i];
    }
    T& Element(int i) { return (*this)[i]; }
    const T& Element(int i) const { return (*this)[i]; }

    T* Base() { return m_pMemory; }
    const T* Base() const { return m_pMemory; }

    bool IsIdxValid(int i) const { return i >= 0 && i < m_nAllocationCount; }
    int NumAllocated() const { return m_nAllocationCount; }
    int Count() const { return m_nAllocationCount; }
    bool IsExternallyAllocated() const { return m_nGrowSize == EXTERNAL_BUFFER_MARKER; }
    int GetGrowSize() const { return m_nGrowSize; }
    void SetGrowSize(int nGrowSize) {
        if (!IsExternallyAllocated()) {
            m_nGrowSize = nGrowSize < 0 ? 0 : nGrowSize;
        }
    }

    // Frees owned memory, then wraps the owner's.
    void SetExternalBuffer(T* pMemory, int numElements) {
        Purge();
        m_pMemory = pMemory;
        m_nAllocationCount = numElements < 0 ? 0 : numElements;
        m_nGrowSize = EXTERNAL_BUFFER_MARKER;
    }

    // The allocation that the growth rule reaches from `current` once it holds `needed` slots: from 0 as
    // many slots as fill 64 bytes, then plus the grow size, or doubled when it is 0. -1 when that count
    // cannot be represented.
    static int CalcNewAllocationCount(int current, int nGrowSize, int needed) {
        int64_t count = current > 0 ? current : 0;
        if (count >= needed) {
            return static_cast<int>(count);
        }
        if (count == 0) {
            count = (64 + static_cast<int64_t>(sizeof(T)) - 1) / static_cast<int64_t>(sizeof(T));
        }
        if (count < needed) {
            if (nGrowSize > 0) {
                count += (needed - count + nGrowSize - 1) / nGrowSize * static_cast<int64_t>(nGrowSize);
            } else {
                while (count < needed) {
                    count *= 2;
                }
            }
        }
        if (count > MaxSlots()) {
            return -1;
        }
        return static_cast<int>(count);
    }

    // Raises the allocation by at least num slots with one reallocation. Every slot is treated as raw bytes,
    // so for types that are not trivially copyable no slot may hold a live element; containers pass a
    // relocation that moves their live elements instead. Fails for external memory and on overflow.
    bool Grow(int num = 1) {
        return Grow(num, [](T*, T*) {});
    }

    // relocate(newBase, oldBase) moves the live elements into the new slots and destroys the old ones; it
    // is called only for types that are not trivially copyable.
    template <class Relocate>
    bool Grow(int num, Relocate&& relocate) {
        if (num <= 0) {
            return true;
        }
        if (IsExternallyAllocated()) {
            return false;
        }
        if (m_nAllocationCount > INT_MAX - num) {
            return false;
        }
        int count = CalcNewAllocationCount(m_nAllocationCount, m_nGrowSize, m_nAllocationCount + num);
        if (count < 0) {
            return false;
        }
        return Reallocate(count, relocate);
    }

    // Reallocates owned memory to exactly num slots when it has fewer; external memory is left alone.
    bool EnsureCapacity(int num) {
        return EnsureCapacity(num, [](T*, T*) {});
    }
    template <class Relocate>
    bool EnsureCapacity(int num, Relocate&& relocate) {
        if (m_nAllocationCount >= num) {
            return true;
        }
        if (IsExternallyAllocated() || num > MaxSlots()) {
            return false;
        }
        return Reallocate(num, relocate);
    }

    // Frees owned slots; elements are not destroyed.
    void Purge() {
        if (!IsExternallyAllocated()) {
            free(m_pMemory);
            m_pMemory = nullptr;
            m_nAllocationCount = 0;
        }
    }

    // Hands over the slots of another memory of the same type; this one's own are freed.
    void TakeFrom(CUtlMemory& other) {
        if (this != &other) {
            Purge();
            m_pMemory = other.m_pMemory;
            m_nAllocationCount = other.m_nAllocationCount;
            m_nGrowSize = other.m_nGrowSize;
            other.m_pMemory = nullptr;
            other.m_nAllocationCount = 0;
            if (other.IsExternallyAllocated()) {
                other.m_nGrowSize = 0;
            }
        }
    }

private:
    static constexpr int64_t MaxSlots() {
        return static_cast<int64_t>(PTRDIFF_MAX / sizeof(T)) < INT_MAX
                   ? static_cast<int64_t>(PTRDIFF_MAX / sizeof(T))
                   : static_cast<int64_t>(INT_MAX);
    }

    template <class Relocate>
    bool Reallocate(int count, Relocate&& relocate) {
        size_t bytes = static_cast<size_t>(count) * sizeof(T);
        if constexpr (std::is_trivially_copyable<T>::value) {
            (void)relocate;
            void* p = realloc(m_pMemory, bytes);
            if (!p) {
                return false;
            }
            m_pMemory = static_cast<T*>(p);
        } else {
            T* p = static_cast<T*>(malloc(bytes));
            if (!p) {
                return false;
            }
            if (m_pMemory) {
                relocate(p, m_pMemory);
            }
            free(m_pMemory);
            m_pMemory = p;
        }
        m_nAllocationCount = count;
        return true;
    }

    T* m_pMemory;
    int m_nAllocationCount;
    int m_nGrowSize;
};
