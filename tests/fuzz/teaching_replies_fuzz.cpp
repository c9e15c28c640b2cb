// The unit picker's replies (a term's units, a point's games) and the teacher board's edition list: no crash,
// no read past the bytes, and what the readers keep holds together; the unit titles never cut a character of
// the names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "stage/teaching/MainBoardUI.h"
#include "stage/teaching/SelectUnitUI.h"

namespace {

void CheckTitle(int subject, const std::string& name) {
    const std::string title = SelectUnitUI::FilterUnitName(subject, name);
    if (title.size() < 3 || title.compare(title.size() - 3, 3, "...") != 0) {
        std::abort();
    }
    const std::string kept = title.substr(0, title.size() - 3);
    if (name.compare(0, kept.size(), kept) != 0) {
        std::abort();  // a prefix of the name
    }
    if (SelectUnitUI::FilterUnitName(subject, kept) != title) {
        std::abort();  // the prefix is whole characters (or words) already
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    CUtlVector<SelectUnitUI::unit_info_t> units;
    const int unitCount = SelectUnitUI::ReadUnits(body, units);
    if (unitCount != (unitCount < 0 ? -1 : units.Count()) || (unitCount < 0 && units.Count() != 0)) {
        std::abort();
    }
    for (const auto& unit : units) {
        CheckTitle(1, unit.name);
        CheckTitle(SelectUnitUI::kEnglish, unit.name);
    }
    CheckTitle(1, body);

    CUtlVector<SelectUnitUI::game_info_t> games;
    const int gameCount = SelectUnitUI::ReadGames(body, games);
    if (gameCount != (gameCount < 0 ? -1 : games.Count()) || (gameCount < 0 && games.Count() != 0)) {
        std::abort();
    }

    CUtlVector<MainBoardUI::subject_grade_t> editions;
    const int editionCount = MainBoardUI::ReadEditions(body, editions);
    if (editionCount != (editionCount < 0 ? -1 : editions.Count()) || (editionCount < 0 && editions.Count() != 0)) {
        std::abort();
    }
    return 0;
}
