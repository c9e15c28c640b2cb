/*
 * Checks how a handle changes the reference count of its target, and that the last release goes
 * through DeleteThis. The objects get a pointer to a counter local to the test, which DeleteThis
 * raises. The tests compare that counter and GetRefCount after copies, moves, assignments and
 * scope ends.
 */
#include "base/NiPointer.h"

#include <gtest/gtest.h>

namespace {

// Counts deletions through DeleteThis, so a test can tell the handle released through the virtual hook.
struct Tracked : NiRefObject {
    explicit Tracked(int* deleted) : deleted(deleted) {}
    // The counter is raised first, because the member deleted no longer exists after delete this.
    void DeleteThis() override {
        ++*deleted;
        delete this;
    }
    int* deleted;
};

struct Derived : Tracked {
    using Tracked::Tracked;
};

// An owner whose only handle keeps its child alive.
struct Owner : Tracked {
    using Tracked::Tracked;
    NiPointer<Tracked> child;
};

TEST(NiPointer, CountsFromZeroAndDeletesThroughDeleteThis) {
    int deleted = 0;
    Tracked* obj = new Tracked(&deleted);
    EXPECT_EQ(obj->GetRefCount(), 0);
    {
        NiPointer<Tracked> a(obj);
        EXPECT_EQ(obj->GetRefCount(), 1);
        {
            NiPointer<Tracked> b(a);
            NiPointer<Tracked> c;
            c = a;
            EXPECT_EQ(obj->GetRefCount(), 3);
        }
        EXPECT_EQ(obj->GetRefCount(), 1);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(NiPointer, AssigningTheSameTargetKeepsTheCount) {
    int deleted = 0;
    NiPointer<Tracked> a(new Tracked(&deleted));
    NiPointer<Tracked> b(a);
    Tracked* raw = a;
    // The raw pointer was taken beforehand, so the checks need not read the count through the
    // handle being assigned.
    a = a;
    EXPECT_EQ(raw->GetRefCount(), 2);
    a = b;
    EXPECT_EQ(raw->GetRefCount(), 2);
    a = raw;
    EXPECT_EQ(raw->GetRefCount(), 2);
    EXPECT_EQ(deleted, 0);
}

TEST(NiPointer, AssignmentTakesTheNewTargetBeforeReleasingTheOld) {
    int deleted = 0;
    NiPointer<Tracked> handle;
    {
        Owner* owner = new Owner(&deleted);
        owner->child = new Tracked(&deleted);
        handle = owner;
    }
    // The owner dies in this assignment and drops its own handle to the child, which must survive.
    handle = static_cast<Owner*>(static_cast<Tracked*>(handle))->child;
    // Owner and child share one counter: 1 means only the owner is gone, 2 that the child
    // followed.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(handle->GetRefCount(), 1);
    handle = nullptr;
    EXPECT_EQ(deleted, 2);
}

TEST(NiPointer, MovesHandOverTheReferenceAndConvertsToABase) {
    int deleted = 0;
    NiPointer<Derived> d(new Derived(&deleted));
    NiPointer<Tracked> base(d);
    EXPECT_EQ(d->GetRefCount(), 2);
    NiPointer<Tracked> moved(std::move(base));
    // The move empties its source and leaves the count at 2, held by d and moved.
    EXPECT_EQ(static_cast<Tracked*>(base), nullptr);
    EXPECT_EQ(moved->GetRefCount(), 2);
    NiPointer<Tracked> other(new Tracked(&deleted));
    other = std::move(moved);  // drops the other target, keeps the count of d's
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(d->GetRefCount(), 2);
    EXPECT_TRUE(other == d);
    d = nullptr;
    other = nullptr;
    EXPECT_EQ(deleted, 2);
}

TEST(NiRefObject, ACopyStartsUnowned) {
    int deleted = 0;
    NiPointer<Tracked> a(new Tracked(&deleted));
    // This copy lives on the stack, so no handle may hold it: the last release would run delete
    // this on it.
    Tracked copy(*a);
    EXPECT_EQ(copy.GetRefCount(), 0);
    copy = *a;
    EXPECT_EQ(copy.GetRefCount(), 0);
    EXPECT_EQ(a->GetRefCount(), 1);
}

#ifndef NDEBUG
TEST(NiRefObjectDeathTest, ReleasingAnUnheldObjectAsserts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int deleted = 0;
    Tracked obj(&deleted);
    // The count is still 0 here, since no handle ever took obj.
    EXPECT_DEATH(obj.DecRefCount(), "nobody holds");
}
#endif

}  // namespace
