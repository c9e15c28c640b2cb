#include "threads/Version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "threads/Exception.h"

namespace {

uint32_t Bytes(int a, int b, int c, int d) {
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d);
}

}  // namespace

TEST(Version, FromText) {
    struct Case {
        const wchar_t* text;
        uint32_t number;
        const wchar_t* kept;
    } cases[] = {
        {L"1.2.3.4", Bytes(1, 2, 3, 4), L"1.2.3.4"},
        {L"300.1.1.1", Bytes(44, 1, 1, 1), L"300.1.1.1"},
        {L"255.255.255.255", 0xFFFFFFFFu, L"255.255.255.255"},
        {L"0.0.0.0", 0, L"0.0.0.0"},
        {L"10.0.-1.7", Bytes(10, 0, 255, 7), L"10.0.-1.7"},
        // Each part keeps its own 8 bits and never spills into the part above it.
        {L"1.258.3.4", Bytes(1, 2, 3, 4), L"1.258.3.4"},
        {L"1.2.259.4", Bytes(1, 2, 3, 4), L"1.2.259.4"},
        {L"1.2.3.260", Bytes(1, 2, 3, 4), L"1.2.3.260"},
        {L"0.0.0.-1", Bytes(0, 0, 0, 255), L"0.0.0.-1"},
        {L"1.2.3", 0, L"0.0.0.0"},
        {L"1.2.3.4.5", 0, L"0.0.0.0"},
        {L"", 0, L"0.0.0.0"},
        {L"1.2.x.4", 0, L"0.0.0.0"},
        {L"1.2.3.4a", 0, L"0.0.0.0"},
        {L"1..3.4", 0, L"0.0.0.0"},
        {L"1.2.3.", 0, L"0.0.0.0"},
        {L" 1.2.3.4", 0, L"0.0.0.0"},
        {L"1.2.3.99999999999", 0, L"0.0.0.0"},
        {L"-.1.2.3", 0, L"0.0.0.0"},
    };
    for (const Case& c : cases) {
        Vesk::Version v{std::wstring(c.text)};
        EXPECT_EQ(uint32_t(v.GetVersion()), c.number) << std::wstring(c.text).size();
        EXPECT_EQ(v.ToString(), c.kept);
    }
}

TEST(Version, FromParts) {
    EXPECT_EQ(Vesk::Version().GetVersion(), 0);
    EXPECT_EQ(Vesk::Version().ToString(), L"0.0.0.0");
    Vesk::Version v(1, 2, 3, 4);
    EXPECT_EQ(uint32_t(v.GetVersion()), Bytes(1, 2, 3, 4));
    EXPECT_EQ(v.ToString(), L"1.2.3.4");
    // A first part of 128 or more fills the sign bit without overflowing.
    Vesk::Version high(255, 0, 0, 0);
    EXPECT_EQ(uint32_t(high.GetVersion()), 0xFF000000u);
    EXPECT_LT(high.GetVersion(), 0);
}

TEST(Exception, DescriptionIsCallerThenMessage) {
    EXPECT_EQ(Vesk::Exception::FormatCallerInfo("src/a/b.cpp", "Load", 12), "[b.cpp::Load():12] -> ");
    EXPECT_EQ(Vesk::Exception::FormatCallerInfo("b.cpp", "f", -1), "[b.cpp::f():-1] -> ");
    EXPECT_EQ(Vesk::Exception::FormatCallerInfo(nullptr, nullptr, 0), "[::():0] -> ");
    std::string longName(3000, 'f');
    EXPECT_EQ(Vesk::Exception::FormatCallerInfo("x.cpp", longName.c_str(), 1).size(), 2047u);

    Vesk::Exception e("went wrong", Vesk::Exception::FormatCallerInfo("dir/x.cpp", "Run", 7));
    EXPECT_EQ(e.GetDesc(), "[x.cpp::Run():7] -> went wrong");
    try {
        throw e;
    } catch (const std::exception& caught) {
        EXPECT_EQ(dynamic_cast<const Vesk::Exception&>(caught).GetDesc(), e.GetDesc());
    }
}
