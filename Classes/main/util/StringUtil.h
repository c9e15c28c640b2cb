#pragma once

#include <string>
#include <vector>

// Text helpers shared by the screens. Texts are UTF-8.
class StringUtil {
public:
    // Removes every space (0x20) wherever it stands; other white space stays. Returns text.
    static std::string& Trim(std::string& text);
    // Replaces every occurrence of from by to, searching on behind each inserted to; an empty from changes
    // nothing. Returns text.
    static std::string& StringReplace(std::string& text, const std::string& from, const std::string& to);
    // Appends the pieces between occurrences of separator, empty pieces included; an empty text appends
    // nothing, a text without the separator appends itself.
    static void Split(const std::string& text, const std::string& separator, std::vector<std::string>& out);
    // Resolves backslash escapes: \uXXXX as UTF-8 (surrogate pairs joined, a lone half as U+FFFD), \t \r \n
    // \f as control characters, a backslash before anything else as that character.
    static std::string DecodeUnicode(const std::string& text);
    // A random version-4 style identifier (8-4-4-4-12 lower-case hex) and its terminator, written into
    // buffer; returns buffer.
    static char* random_uuid(char buffer[37]);
    // Unit names shortened for display, always followed by "...": FilterUnitName keeps count UTF-8
    // characters whole (a multi-byte character counts once), FilterEnglishUnitName keeps the text up to and
    // including the count-th space.
    static std::string FilterUnitName(const std::string& text, int count);
    static std::string FilterEnglishUnitName(const std::string& text, int count);
};
