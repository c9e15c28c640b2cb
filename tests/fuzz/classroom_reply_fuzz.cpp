// The classroom services' JSON replies (editions and grades, units, a unit's games): no crash, no read past the
// bytes, and what the readers keep holds together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "classroom/RudaDaZeZevuPageScene.h"
#include "classroom/SelectGameUI.h"
#include "classroom/SelectGradeVersionUI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    SelectGradeVersionUI::GradeLists grades;
    SelectGradeVersionUI::ReadVersionList(body, grades);
    if (grades.Count() != 0 && grades.Count() != 6) {
        std::abort();
    }
    for (const auto& editions : grades) {
        for (const auto& edition : editions) {
            for (const auto* term : {&edition.upper, &edition.lower}) {
                if (!term->name.empty() && term->id < 1) {
                    std::abort();  // a term that exists has its running id
                }
            }
        }
    }

    CUtlVector<NiPointer<RudaDaZeZevuPageScene::UnitItem>> units;
    RudaDaZeZevuPageScene::ReadUnits(body, units);
    int number = 0;
    for (const auto& unit : units) {
        if (unit->m_number <= number) {
            std::abort();  // numbers rise with the reply's order
        }
        number = unit->m_number;
    }

    CUtlVector<SelectGameUI::game_info_t> games;
    const int entries = SelectGameUI::ReadGames(body, games);
    if (entries != (entries < 0 ? -1 : games.Count())) {
        std::abort();
    }
    for (const auto& game : games) {
        if (game.gameId == SelectGameUI::kCutGameId) {
            std::abort();
        }
    }
    return 0;
}
