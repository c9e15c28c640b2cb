#pragma once

#include "util/CUtlVector.h"

// A list kept sorted by a less function that also receives a user context.
template <class T>
class CUtlSortVector : public CUtlVector<T> {
public:
    typedef bool (*LessFunc_t)(const T& a, const T& b, void* pContext);

    explicit CUtlSortVector(LessFunc_t lessFunc = DefaultLess, void* pContext = nullptr, int nGrowSize = 0,
                            int nInitSize = 0)
        : CUtlVector<T>(nGrowSize, nInitSize),
          m_pLessFunc(lessFunc ? lessFunc : DefaultLess),
          m_pLessContext(pContext) {}

    void SetLessContext(void* pContext) { m_pLessContext = pContext; }

    // Binary search for the place; an element equal to one present goes directly behind the equal element
    // that the search meets. Returns the index, or -1 when no room can be made.
    int Insert(const T& src) {
        int lo = 0;
        int hi = this->Count() - 1;
        while (hi >= lo) {
            int mid = lo + (hi - lo) / 2;
            if (m_pLessFunc(this->Element(mid), src, m_pLessContext)) {
                lo = mid + 1;
            } else if (!m_pLessFunc(src, this->Element(mid), m_pLessContext)) {
                hi = mid;
                break;
            } else {
                hi = mid - 1;
            }
        }
        return CUtlVector<T>::InsertBefore(hi + 1, src);
    }

private:
    static bool DefaultLess(const T& a, const T& b, void*) { return a < b; }

    // Adding at a chosen place would break the order.
    using CUtlVector<T>::AddToTail;
    using CUtlVector<T>::InsertBefore;
    using CUtlVector<T>::AddVectorToTail;
    using CUtlVector<T>::CopyArray;
    using CUtlVector<T>::GrowVector;
    using CUtlVector<T>::ShiftElementsRight;
    using CUtlVector<T>::ShiftElementsLeft;

    LessFunc_t m_pLessFunc;
    void* m_pLessContext;
};
