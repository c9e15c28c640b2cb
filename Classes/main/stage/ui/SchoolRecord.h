#pragma once

#include <string>
#include <vector>

// The interface service's school record of an account: texts split at every "|", empty ones kept. From the
// seventh item on it names the school, the grade number and the class.
struct SchoolRecord {
    static constexpr std::size_t kMinItems = 10;
    static constexpr std::size_t kSchoolItem = 6;
    static constexpr std::size_t kGradeItem = 7;
    static constexpr std::size_t kClassItem = 8;

    std::string school;
    // Grade and class as one text: "3年级2".
    std::string gradeClass;
};

// Every "|" ends an item; "a||b|" is four items, the last one empty.
std::vector<std::string> SplitSchoolRecord(const std::string& body);
// False, leaving `out` as it was, for a record of fewer than ten items.
bool ReadSchoolRecord(const std::string& body, SchoolRecord& out);
