/*
 * Covers the growable vector together with its raw memory class, the sorted vector and the stack.
 * Tables of cases pin the growth steps, the edits and the shifts, where each row holds an input
 * and the exact expected result. Tracked elements and long strings expose elements that are
 * relocated by a byte copy, leaked or destroyed twice. Tests that read the shared live count set
 * it to zero first and keep their containers in an inner scope, so that the destructors have run
 * before the final check.
 */
#include "util/CUtlVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Tracked.h"
#include "util/CUtlSortVector.h"
#include "util/CUtlStack.h"

// The header only declares the counter, so one source file of the program has to define it.
int Tracked::s_live = 0;

namespace {

// A char array has no alignment padding, so the element size is exactly N and the growth table can
// choose it freely.
template <int N>
struct Bytes {
    unsigned char b[N];
};
static_assert(sizeof(Bytes<12>) == 12 && sizeof(Bytes<60>) == 60, "fixed-size elements");

// The allocation counts a vector passes through while it takes `adds` elements one by one.
template <class T>
std::vector<int> GrowthSteps(int growSize, int adds) {
    // A grow size of 0 means doubling; a positive one is the number of slots added per step.
    CUtlVector<T> v(growSize);
    std::vector<int> steps;
    for (int i = 0; i < adds; ++i) {
        v.AddToTail(T());
        // Records an allocation count only when it changes, so 40 additions shrink to the steps
        // 16, 32, 64.
        if (steps.empty() || steps.back() != v.NumAllocated()) {
            steps.push_back(v.NumAllocated());
        }
    }
    return steps;
}

TEST(CUtlVector, GrowthFollowsTheStepRule) {
    // The first allocation fits 64 bytes of elements, rounded up and at least one: 12 bytes give
    // 6, 60 give 2 and 100 give 1. The grow size plays no part until the second step, so 100-byte
    // elements growing by 3 pass through 1, 4 and 7.
    const struct {
        const char* name;
        std::vector<int> steps;
        std::vector<int> expected;
    } cases[] = {
        {"int32, double", GrowthSteps<int32_t>(0, 40), {16, 32, 64}},
        {"int32, grow 4", GrowthSteps<int32_t>(4, 22), {16, 20, 24}},
        {"1 byte", GrowthSteps<uint8_t>(0, 65), {64, 128}},
        {"12 bytes", GrowthSteps<Bytes<12>>(0, 13), {6, 12, 24}},
        {"16 bytes", GrowthSteps<Bytes<16>>(0, 5), {4, 8}},
        {"60 bytes", GrowthSteps<Bytes<60>>(0, 5), {2, 4, 8}},
        {"64 bytes", GrowthSteps<Bytes<64>>(0, 3), {1, 2, 4}},
        {"100 bytes, grow 3", GrowthSteps<Bytes<100>>(3, 5), {1, 4, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.steps, c.expected) << c.name;
    }
}

TEST(CUtlMemory, GrowReachesTheStepWithOneCall) {
    CUtlMemory<int32_t> m;
    ASSERT_TRUE(m.Grow(40));
    EXPECT_EQ(m.NumAllocated(), 64);  // 16, 32, 64
    // The request is added to the allocated slots, not to the used ones: 64 + 1 needs 65, and
    // doubling reaches 128.
    ASSERT_TRUE(m.Grow(1));
    EXPECT_EQ(m.NumAllocated(), 128);
    ASSERT_TRUE(m.EnsureCapacity(130));
    EXPECT_EQ(m.NumAllocated(), 130);  // exactly
    m.Purge();
    EXPECT_EQ(m.NumAllocated(), 0);
    EXPECT_EQ(m.Base(), nullptr);

    CUtlMemory<int32_t> grows4(4);
    // The steps start at 16 as usual and then add 4, so 17 slots round up to 20.
    ASSERT_TRUE(grows4.Grow(17));
    EXPECT_EQ(grows4.NumAllocated(), 20);
}

TEST(CUtlMemory, GrowthThatCannotBeRepresentedFailsCleanly) {
    CUtlMemory<int32_t> doubling;
    // Doubling from 16 reaches 2^30, and the next step, 2^31, does not fit an int. The call must
    // fail before it allocates anything.
    EXPECT_FALSE(doubling.Grow(INT_MAX));
    EXPECT_EQ(doubling.NumAllocated(), 0);
    CUtlMemory<int32_t> fixed(1000, 16);
    // The sum 16 + INT_MAX - 20 still fits an int, but the next step of 16 + 1000k that covers it
    // does not. The line below covers the other case, where the sum itself overflows.
    EXPECT_FALSE(fixed.Grow(INT_MAX - 20));
    EXPECT_FALSE(fixed.Grow(INT_MAX));
    EXPECT_EQ(fixed.NumAllocated(), 16);

    CUtlVector<int32_t> v;
    v.AddToTail(7);
    // A failed growth returns -1 and must leave the count and the existing element alone.
    EXPECT_EQ(v.GrowVector(INT_MAX), -1);
    EXPECT_EQ(v.Count(), 1);
    EXPECT_EQ(v[0], 7);
}

TEST(CUtlVector, ExternalMemoryKeepsItsCapacityAndIsNeverFreed) {
    int32_t storage[4] = {0, 0, 0, 0};
    // The vector works directly in the caller's array, which has to outlive it.
    CUtlVector<int32_t> v(storage, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v.AddToTail(10 + i), i);
    }
    EXPECT_EQ(v.AddToTail(99), -1);  // no room, nothing written past the end
    EXPECT_EQ(v.Count(), 4);
    EXPECT_EQ(v.NumAllocated(), 4);
    EXPECT_EQ(storage[3], 13);
    // Purge empties the vector but keeps the buffer and its capacity. The array is on the stack
    // here, so an attempt to free it would be an error.
    v.Purge();
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.NumAllocated(), 4);
    EXPECT_EQ(v.Base(), storage);
}

// Copies into a standard vector, which the test macros can compare and print.
std::vector<std::string> Contents(const CUtlVector<std::string>& v) {
    return std::vector<std::string>(v.begin(), v.end());
}

// Long texts live on the heap, so a byte-copied relocation or a missed destruction shows under ASan.
const std::string A = "alpha, long enough to leave the small-string buffer";
const std::string B = "bravo, long enough to leave the small-string buffer";
const std::string C = "charlie, long enough to leave the small-string buffer";
const std::string D = "delta, long enough to leave the small-string buffer";
const std::string X = "x-ray, long enough to leave the small-string buffer";

TEST(CUtlVector, EditsKeepOrderWithNonTrivialElements) {
    using Edit = std::function<void(CUtlVector<std::string>&)>;
    // Two rows take their source from the vector being edited. AddVectorToTail may reallocate
    // while it reads itself, and CopyArray of itself must not destroy the strings it is about to
    // copy.
    const struct {
        const char* name;
        std::vector<std::string> start;
        Edit edit;
        std::vector<std::string> expected;
    } cases[] = {
        {"Remove(0)", {A, B, C}, [](auto& v) { v.Remove(0); }, {B, C}},
        {"Remove(last)", {A, B, C}, [](auto& v) { v.Remove(2); }, {A, B}},
        {"RemoveMultiple(1, 2)", {A, B, C, D}, [](auto& v) { v.RemoveMultiple(1, 2); }, {A, D}},
        {"FindAndRemove first only", {X, A, X}, [](auto& v) { EXPECT_TRUE(v.FindAndRemove(X)); }, {A, X}},
        {"FindAndRemove missing", {A, B}, [](auto& v) { EXPECT_FALSE(v.FindAndRemove(X)); }, {A, B}},
        {"InsertBefore middle", {A, B}, [](auto& v) { EXPECT_EQ(v.InsertBefore(1, X), 1); }, {A, X, B}},
        {"InsertBefore head", {A, B}, [](auto& v) { EXPECT_EQ(v.InsertBefore(0, X), 0); }, {X, A, B}},
        {"InsertBefore default", {A}, [](auto& v) { EXPECT_EQ(v.InsertBefore(0), 0); }, {"", A}},
        {"AddVectorToTail itself", {A, B}, [](auto& v) { EXPECT_EQ(v.AddVectorToTail(v), 2); }, {A, B, A, B}},
        {"CopyArray", {A}, [](auto& v) { v.CopyArray(&C, 1); }, {C}},
        {"CopyArray of itself", {A, B, C}, [](auto& v) { v.CopyArray(v.Base() + 1, 2); }, {B, C}},
        {"RemoveAll", {A, B}, [](auto& v) { v.RemoveAll(); }, {}},
    };
    for (const auto& c : cases) {
        // Adds the name of the row to failures, including those raised inside the lambdas.
        SCOPED_TRACE(c.name);
        for (int growSize : {0, 1}) {  // with and without room to spare
            CUtlVector<std::string> v(growSize);
            for (const std::string& s : c.start) {
                v.AddToTail(s);
            }
            c.edit(v);
            EXPECT_EQ(Contents(v), c.expected);
        }
    }
}

TEST(CUtlVector, FindReturnsTheFirstMatchOrMinusOne) {
    CUtlVector<int32_t> v;
    for (int x : {4, 7, 4}) {
        v.AddToTail(x);
    }
    EXPECT_EQ(v.Find(4), 0);
    EXPECT_EQ(v.Find(7), 1);
    EXPECT_EQ(v.Find(5), -1);
    EXPECT_FALSE(v.IsValidIndex(-1));
    // Index 3 equals the count, the first position past the end.
    EXPECT_FALSE(v.IsValidIndex(3));
    EXPECT_TRUE(v.IsValidIndex(2));
}

TEST(CUtlVector, ShiftsMoveOnlyTheElementsBehindTheIndex) {
    // Shifts overwrite slots and leave the count alone. Right from 1 by 1 moves 2 and 3 one place
    // on, the 4 falls off the end and slot 1 keeps its old value, giving 1, 2, 2, 3. A shift with
    // nothing behind the index, or by zero or a negative number, changes nothing.
    const struct {
        bool right;
        int index;
        int num;
        std::vector<int> expected;
    } cases[] = {
        {true, 1, 1, {1, 2, 2, 3}},  {false, 1, 1, {1, 3, 4, 4}}, {true, 0, 2, {1, 2, 1, 2}},
        {false, 0, 3, {4, 2, 3, 4}}, {true, 3, 1, {1, 2, 3, 4}},  {false, 1, 0, {1, 2, 3, 4}},
        {true, 1, -2, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        CUtlVector<int32_t> v;
        for (int x : {1, 2, 3, 4}) {
            v.AddToTail(x);
        }
        if (c.right) {
            v.ShiftElementsRight(c.index, c.num);
        } else {
            v.ShiftElementsLeft(c.index, c.num);
        }
        EXPECT_EQ(std::vector<int>(v.begin(), v.end()), c.expected)
            << (c.right ? "right " : "left ") << c.index << " by " << c.num;
    }
}

TEST(CUtlVector, AnArgumentFromTheVectorSurvivesGrowth) {
    CUtlVector<Tracked> v;
    // Filled to the first allocation, whose slot count depends on the element's size on this target.
    std::vector<int> expected;
    // The test has to come after the body: an empty vector has 0 elements and 0 slots, so a loop
    // that tested first would not start.
    do {
        expected.push_back(v.Count());
        v.AddToTail(Tracked(v.Count()));
    } while (v.Count() < v.NumAllocated());
    // The vector is full, so this call reallocates while its argument refers to the old storage.
    // The value has to be taken before that storage is given up.
    v.AddToTail(v[0]);
    // Here the argument is an element that the insert itself moves one place on. A moved-from
    // Tracked holds -1, so reading it too late would show in the values.
    v.InsertBefore(0, v[v.Count() - 1]);
    expected.push_back(0);
    expected.insert(expected.begin(), 0);
    std::vector<int> values;
    for (const Tracked& t : v) {
        t.Check();
        values.push_back(t.value);
    }
    EXPECT_EQ(values, expected);
}

TEST(CUtlVector, NonTrivialElementsAreMovedAndDestroyedExactlyOnce) {
    Tracked::s_live = 0;
    {
        CUtlVector<Tracked> v;
        for (int i = 0; i < 100; ++i) {
            // Inserting at i / 2 keeps the index within the count and forces most inserts to shift
            // elements, mixed with reallocations.
            v.InsertBefore(i / 2, Tracked(i));
        }
        v.RemoveMultiple(10, 20);
        int first = v.GrowVector(3);  // counted slots hold live elements
        EXPECT_EQ(first, 80);
        // The 100 inserted less 20 removed leave 80, and the 3 grown slots hold constructed
        // objects too.
        EXPECT_EQ(Tracked::s_live, 83);
        CUtlVector<Tracked> copy(v);
        CUtlVector<Tracked> moved(std::move(v));
        EXPECT_EQ(v.Count(), 0);
        // The copy and the moved vector hold 83 objects each; the source of the move must hold
        // none.
        EXPECT_EQ(Tracked::s_live, 166);
        for (int i = 0; i < moved.Count(); ++i) {
            moved[i].Check();
            EXPECT_EQ(moved[i].value, copy[i].value);
        }
        copy.RemoveAll();
        EXPECT_EQ(Tracked::s_live, 83);
        EXPECT_GT(copy.NumAllocated(), 0);  // memory kept
        copy.Purge();
        EXPECT_EQ(copy.NumAllocated(), 0);
    }
    EXPECT_EQ(Tracked::s_live, 0);
}

// Reverses the order and counts its calls through the context pointer, which therefore must point
// to an int.
bool DescendingLess(const int32_t& a, const int32_t& b, void* context) {
    ++*static_cast<int*>(context);
    return a > b;
}

TEST(CUtlSortVector, EqualElementsGoBehindTheOneTheSearchMeets) {
    CUtlSortVector<int32_t> v;
    for (int x : {1, 5, 5, 9}) {
        v.Insert(x);
    }
    // Index 2 lies between the two old fives, so the search met the one at index 1. Going behind
    // the whole run of equals would give 3.
    EXPECT_EQ(v.Insert(5), 2);
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{1, 5, 5, 5, 9}));
    EXPECT_EQ(v.Insert(0), 0);
    EXPECT_EQ(v.Insert(10), 6);

    int calls = 0;
    // The counter is declared before the vector, so it outlives the pointer handed over here.
    CUtlSortVector<int32_t> desc(DescendingLess, &calls);
    for (int x : {3, 8, 1, 8, 5}) {
        desc.Insert(x);
    }
    EXPECT_EQ(std::vector<int>(desc.begin(), desc.end()), (std::vector<int>{8, 8, 5, 3, 1}));
    EXPECT_GT(calls, 0);  // the context reached the less function
}

TEST(CUtlStack, PushesAndPopsOnTheVectorRules) {
    Tracked::s_live = 0;
    {
        CUtlStack<Bytes<12>> small;
        small.Push();
        EXPECT_EQ(small.NumAllocated(), 6);

        CUtlStack<Tracked> s;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(s.Push(Tracked(i)), i);
        }
        EXPECT_EQ(s.Top().value, 9);
        Tracked out;
        EXPECT_TRUE(s.Pop(out));
        EXPECT_EQ(out.value, 9);
        s.Pop();
        EXPECT_EQ(s.Count(), 8);
        EXPECT_EQ(s.Top().value, 7);
        // Eight elements are left on the stack, and the local out is the ninth live object.
        EXPECT_EQ(Tracked::s_live, 9);
        CUtlStack<Tracked> empty;
        // Popping an empty stack reports false instead of reading below the bottom.
        EXPECT_FALSE(empty.Pop(out));
    }
    EXPECT_EQ(Tracked::s_live, 0);  // the destructor destroyed the rest
}

}  // namespace
