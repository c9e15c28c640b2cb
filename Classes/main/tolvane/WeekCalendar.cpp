/*
 * Turns a Unix time into the local date text and the ISO year and week.
 */
#include "tolvane/WeekCalendar.h"

#include <cstdlib>
#include <ctime>

#include "util/TimeUtil.h"

namespace tolvane {

Today Today::Now() { return At(TimeUtil::getTime()); }

Today Today::At(long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    Today today;
    if (std::strftime(text, sizeof text, "%F", &local) > 0) {
        today.day = text;
    }
    // The ISO year can differ from the calendar year: 2021-01-01 falls in week 53 of 2020, so
    // compare week and isoYear together.
    if (std::strftime(text, sizeof text, "%G", &local) > 0) {
        today.isoYear = std::atoi(text);
    }
    if (std::strftime(text, sizeof text, "%V", &local) > 0) {
        today.isoWeek = std::atoi(text);
    }
    return today;
}

}  // namespace tolvane
