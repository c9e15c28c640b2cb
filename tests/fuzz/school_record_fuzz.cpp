// The interface service's school record as the player card reads it: no crash, and the split and the
// reading agree with the text (items hold no "|", join back to the text; the shown texts are items 6 to 8).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stage/ui/SchoolRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> items = SplitSchoolRecord(text);
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].find('|') != std::string::npos) {
            std::abort();
        }
        joined += (i > 0 ? "|" : "") + items[i];
    }
    if (joined != text) {
        std::abort();
    }
    SchoolRecord record;
    record.school = "kept";
    const bool read = ReadSchoolRecord(text, record);
    if (read != (items.size() >= SchoolRecord::kMinItems)) {
        std::abort();
    }
    if (read ? (record.school != items[6] || record.gradeClass != items[7] + "年级" + items[8])
             : record.school != "kept") {
        std::abort();
    }
    return 0;
}
