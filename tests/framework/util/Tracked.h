#pragma once

#include <gtest/gtest.h>

// An element that knows its own address: a container that relocates it with a byte copy instead of a move
// is caught at the next use, and the live count shows leaks and double destruction.
struct Tracked {
    static int s_live;

    Tracked(int v = 0) : value(v), self(this) { ++s_live; }
    Tracked(const Tracked& other) : value(other.value), self(this) {
        other.Check();
        ++s_live;
    }
    Tracked(Tracked&& other) noexcept : value(other.value), self(this) {
        other.Check();
        other.value = -1;
        ++s_live;
    }
    Tracked& operator=(const Tracked& other) {
        Check();
        other.Check();
        value = other.value;
        return *this;
    }
    Tracked& operator=(Tracked&& other) noexcept {
        Check();
        other.Check();
        value = other.value;
        other.value = -1;
        return *this;
    }
    ~Tracked() {
        Check();
        self = nullptr;
        --s_live;
    }

    void Check() const { EXPECT_EQ(self, this) << "element relocated without being moved"; }
    bool operator==(const Tracked& other) const { return value == other.value; }
    bool operator<(const Tracked& other) const { return value < other.value; }

    int value;
    const Tracked* self;
};
