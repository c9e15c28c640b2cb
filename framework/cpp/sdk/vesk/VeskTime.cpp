#include "vesk/Vesk.h"

#include <climits>

namespace Vesk {

namespace {

constexpr int kSecondsPerDay = 86400;

// Taken when the library is loaded.
int g_UnixTime = static_cast<int>(time(nullptr));

struct tm LocalTime(time_t t) {
    struct tm local = {};
    localtime_r(&t, &local);
    return local;
}

// Local midnight of the day `days` after the day of `local`; mktime settles month ends and DST.
time_t MidnightAfter(struct tm local, int days) {
    local.tm_mday += days;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return mktime(&local);
}

// v - by without overflow (the fields come from outside text).
int Less(int v, int by) {
    long long r = static_cast<long long>(v) - by;
    return r < INT_MIN ? INT_MIN : static_cast<int>(r);
}

}  // namespace

int GetUnixTime() { return g_UnixTime; }

int UpdateUnixTime(int t) {
    g_UnixTime = t;
    return g_UnixTime;
}

bool IsSameDay(time_t a, time_t b) {
    struct tm la = LocalTime(a);
    struct tm lb = LocalTime(b);
    return la.tm_mday == lb.tm_mday && la.tm_mon == lb.tm_mon && la.tm_year == lb.tm_year;
}

bool IsSameWeek(time_t a, time_t b) {
    struct tm la = LocalTime(a);
    struct tm lb = LocalTime(b);
    auto week = [](const struct tm& local) {
        int sinceMonday = (local.tm_wday + 6) % 7;
        return (local.tm_yday - sinceMonday + 7) / 7;
    };
    return la.tm_year == lb.tm_year && week(la) == week(lb);
}

bool IsSameMonth(time_t a, time_t b) {
    struct tm la = LocalTime(a);
    struct tm lb = LocalTime(b);
    return la.tm_mon == lb.tm_mon && la.tm_year == lb.tm_year;
}

time_t GetNextDayUnixTime(time_t t) { return MidnightAfter(LocalTime(t), 1); }

time_t GetNextWeekUnixTime(time_t t) {
    struct tm local = LocalTime(t);
    return MidnightAfter(local, 7 - local.tm_wday);
}

time_t GetNextMonthUnixTime(time_t t) {
    struct tm local = LocalTime(t);
    local.tm_mday = 1;
    local.tm_mon += 1;
    return MidnightAfter(local, 0);
}

int SubDay(time_t a, time_t b) {
    long long diff = static_cast<long long>(a) - static_cast<long long>(b);
    long long days = diff >= 0 ? (diff + kSecondsPerDay - 1) / kSecondsPerDay : -(-diff / kSecondsPerDay);
    return static_cast<int>(days);
}

time_t ConvertTime(const std::string& text) {
    std::vector<std::string> fields = explode("-", text);
    int value[6] = {0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < fields.size() && i < 6; ++i) {
        value[i] = Vesk::atoi(fields[i].c_str());
    }
    struct tm local = {};
    local.tm_year = Less(value[0], 1900);
    local.tm_mon = Less(value[1], 1);
    local.tm_mday = value[2];
    local.tm_hour = value[3];
    local.tm_min = value[4];
    local.tm_sec = value[5];
    local.tm_isdst = 0;
    return mktime(&local);
}

}  // namespace Vesk
