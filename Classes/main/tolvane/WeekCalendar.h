#pragma once

#include <string>

namespace tolvane {

// Today's local date as the weekly pages compare it, read from the app's clock (the engine's wall clock).
struct Today {
    std::string day;  // "%F": year-month-day
    int isoYear = 0;  // "%G"
    int isoWeek = 0;  // "%V"

    static Today Now();
    // The same for a Unix time (tests and the devserver's data).
    static Today At(long unixSeconds);
};

}  // namespace tolvane
