/*
 * Cuts a text at its bars and reads school, grade and class from fixed positions.
 */
#include "stage/ui/SchoolRecord.h"

std::vector<std::string> SplitSchoolRecord(const std::string& body) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = body.find('|', start);
        if (bar == std::string::npos) {
            items.push_back(body.substr(start));
            return items;
        }
        items.push_back(body.substr(start, bar - start));
        // After a closing bar this equals the body's length, where substr still gives the empty
        // last item.
        start = bar + 1;
    }
}

bool ReadSchoolRecord(const std::string& body, SchoolRecord& out) {
    const std::vector<std::string> items = SplitSchoolRecord(body);
    // Ten items also cover the indexes 6 to 8 read below.
    if (items.size() < SchoolRecord::kMinItems) {
        return false;
    }
    out.school = items[SchoolRecord::kSchoolItem];
    out.gradeClass = items[SchoolRecord::kGradeItem] + "年级" + items[SchoolRecord::kClassItem];
    return true;
}
