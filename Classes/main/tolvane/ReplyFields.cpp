/*
 * Reads ints and strings out of a property tree, counting unusable fields in Miss instead of
 * failing. The destructor logs that count, so one reader should span one reply.
 */
#include "tolvane/ReplyFields.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/Spew.h"

namespace tolvane {

bool ReadWholeInt(const std::string& text, int& value) {
    // strtoll stops at an embedded null, so "12\0x" would otherwise pass as 12.
    if (text.empty() || text.find('\0') != std::string::npos) {
        return false;
    }
    const char* start = text.c_str();
    if (*start == ' ' || *start == '\t' || *start == '\n') {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno only on failure; a stale ERANGE would clamp a good number.
    errno = 0;
    const long long read = std::strtoll(start, &end, 10);
    if (end == start || *end != '\0') {
        return false;
    }
    // "3000000000" fits a long long and is cut to INT_MAX; on ERANGE the sign of the result picks
    // the end.
    if (errno == ERANGE || read > INT_MAX) {
        value = read < 0 ? INT_MIN : INT_MAX;
    } else if (read < INT_MIN) {
        value = INT_MIN;
    } else {
        value = static_cast<int>(read);
    }
    return true;
}

ReplyFields::~ReplyFields() {
    if (m_missing > 0) {
        Warning("%s reply: %d fields missing or unreadable (first \"%s\"), read as 0 or empty\n", m_reply.c_str(),
                m_missing, m_first.c_str());
    }
}

void ReplyFields::Miss(const char* key) {
    if (m_missing++ == 0) {
        m_first = key;
    }
}

int ReplyFields::Int(const boost::property_tree::ptree& entry, const char* key) {
    auto found = entry.find(key);
    int value = 0;
    // An entry with children is an object or array, not a single value, so it counts as missing.
    if (found == entry.not_found() || !found->second.empty() || !ReadWholeInt(found->second.data(), value)) {
        Miss(key);
        return 0;
    }
    return value;
}

std::string ReplyFields::Text(const boost::property_tree::ptree& entry, const char* key) {
    auto found = entry.find(key);
    if (found == entry.not_found() || !found->second.empty()) {
        Miss(key);
        return std::string();
    }
    return found->second.data();
}

}  // namespace tolvane
