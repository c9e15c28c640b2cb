#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "vesk/Vesk.h"

namespace {

// Sets the process time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        m_bHadOld = old != nullptr;
        if (old) {
            m_Old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (m_bHadOld) {
            setenv("TZ", m_Old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_bHadOld;
    std::string m_Old;
};

// China has kept UTC+8 without daylight saving since 1991; the POSIX form needs no zone files.
const char* Shanghai() { return access("/usr/share/zoneinfo/Asia/Shanghai", R_OK) == 0 ? "Asia/Shanghai" : "CST-8"; }
const char* Utc() { return "UTC0"; }

// 2023-11-14 23:59:59 and 2023-11-15 00:00:00 in Shanghai (15:59:59 and 16:00:00 UTC).
constexpr time_t kBeforeMidnight = 1699977599;
constexpr time_t kMidnight = 1699977600;

TEST(VeskTime, SameDayDependsOnTheZone) {
    {
        TimeZone zone(Shanghai());
        EXPECT_FALSE(Vesk::IsSameDay(kBeforeMidnight, kMidnight));
        EXPECT_TRUE(Vesk::IsSameDay(kMidnight, kMidnight + 86399));
        EXPECT_FALSE(Vesk::IsSameDay(kMidnight, kMidnight + 86400));
        // Same day of the month, another month.
        EXPECT_FALSE(Vesk::IsSameDay(kMidnight, kMidnight + 30 * 86400));
    }
    {
        TimeZone zone(Utc());
        EXPECT_TRUE(Vesk::IsSameDay(kBeforeMidnight, kMidnight));
        EXPECT_FALSE(Vesk::IsSameDay(kMidnight + 8 * 3600 - 1, kMidnight + 8 * 3600));
    }
}

TEST(VeskTime, SameWeekAndMonth) {
    TimeZone zone(Shanghai());
    const time_t monday = 1702224000;           // 2023-12-11 00:00 (Monday)
    const time_t sundayEnd = 1702828799;        // 2023-12-17 23:59:59 (Sunday)
    const time_t nextMonday = 1702828800;       // 2023-12-18 00:00
    EXPECT_TRUE(Vesk::IsSameWeek(monday, sundayEnd));
    EXPECT_FALSE(Vesk::IsSameWeek(sundayEnd, nextMonday));
    EXPECT_FALSE(Vesk::IsSameWeek(monday, monday + 364 * 86400));  // same week number, next year

    EXPECT_TRUE(Vesk::IsSameMonth(1701360000, 1704038399));   // 2023-12-01 00:00 and 2023-12-31 23:59:59
    EXPECT_FALSE(Vesk::IsSameMonth(1704038399, 1704038400));  // into 2024-01-01
    EXPECT_FALSE(Vesk::IsSameMonth(1701360000, 1732982400));  // 2024-12-01
}

TEST(VeskTime, NextDayWeekAndMonth) {
    struct Case {
        time_t t;
        time_t day, week, month;
    } shanghai[] = {
        // 2023-12-15 12:00 (Friday): 16 Dec, Sunday 17 Dec, 1 Jan 2024.
        {1702612800, 1702656000, 1702742400, 1704038400},
        // 2023-12-17 00:00 (Sunday): 18 Dec, the Sunday a week later, 1 Jan 2024.
        {1702742400, 1702828800, 1703347200, 1704038400},
        // 2024-02-28 23:59:59 (Wednesday, leap year): 29 Feb, Sunday 3 Mar, 1 Mar.
        {1709135999, 1709136000, 1709395200, 1709222400},
    };
    {
        TimeZone zone(Shanghai());
        for (const Case& c : shanghai) {
            EXPECT_EQ(Vesk::GetNextDayUnixTime(c.t), c.day) << c.t;
            EXPECT_EQ(Vesk::GetNextWeekUnixTime(c.t), c.week) << c.t;
            EXPECT_EQ(Vesk::GetNextMonthUnixTime(c.t), c.month) << c.t;
        }
    }
    {
        TimeZone zone(Utc());
        // 2023-12-15 12:00 UTC.
        EXPECT_EQ(Vesk::GetNextDayUnixTime(1702641600), 1702684800);
        EXPECT_EQ(Vesk::GetNextWeekUnixTime(1702641600), 1702771200);
        EXPECT_EQ(Vesk::GetNextMonthUnixTime(1702641600), 1704067200);
    }
}

TEST(VeskTime, SubDayRoundsUp) {
    struct Case {
        time_t a, b;
        int days;
    } cases[] = {
        {86401, 0, 2}, {-1, 0, 0}, {86400, 0, 1}, {0, 0, 0}, {1, 0, 1}, {-86400, 0, -1}, {-86401, 0, -1},
        // Beyond the precision of a float: 200 days and one second.
        {17280001, 0, 201},
        {1702612800, 1702612800 - 3 * 86400 - 5, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk::SubDay(c.a, c.b), c.days) << c.a << " - " << c.b;
    }
}

TEST(VeskTime, ConvertTime) {
    {
        TimeZone zone(Shanghai());
        EXPECT_EQ(Vesk::ConvertTime("2023-12-15-12-0-0"), 1702612800);
        EXPECT_EQ(Vesk::ConvertTime("2023-12-15"), 1702569600);
        EXPECT_EQ(Vesk::ConvertTime("2023-12-15-12"), 1702612800);
        // Fields past their range roll over.
        EXPECT_EQ(Vesk::ConvertTime("2023-12-32"), 1704038400);
    }
    {
        TimeZone zone(Utc());
        EXPECT_EQ(Vesk::ConvertTime("2023-12-15-12-00-00"), 1702641600);
        EXPECT_EQ(Vesk::ConvertTime("1970-1-1"), 0);
    }
    // Out-of-range numbers from outside text do not overflow.
    Vesk::ConvertTime("-99999999999-1-1");
}

TEST(VeskTime, StoredTimeIsTheLoadTime) {
    int stored = Vesk::GetUnixTime();
    time_t now = time(nullptr);
    EXPECT_LE(stored, now);
    EXPECT_GT(stored, now - 3600);
    EXPECT_EQ(Vesk::GetUnixTime(), stored);

    EXPECT_EQ(Vesk::UpdateUnixTime(12345), 12345);
    EXPECT_EQ(Vesk::GetUnixTime(), 12345);
    Vesk::UpdateUnixTime(stored);
}

}  // namespace
