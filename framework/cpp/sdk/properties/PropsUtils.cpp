/*
 * Turns property texts into typed values. Lookups fetch their text through Value, which picks the
 * caller's set or the process-wide one, so a missing key and an empty value look the same from
 * there on. Scalar lookups then fall back to the caller's default, while number lists and versions
 * raise PropsException. LoadProperties merges files into the process-wide set and Shutdown
 * releases it; no lock is taken here, so neither may overlap lookups on other threads.
 */
#include "properties/PropsUtils.h"

#include <cwchar>

#include "properties/OrbProps.h"
#include "vesk/Vesk.h"

namespace Vesk {

NiPointer<Properties> PropsUtils::m_spProperties = new Properties;

namespace {

const char kSourceFile[] = "PropsUtils.cpp";
const char kNotFound[] = "Property not found";

// With neither a set nor a process-wide one, as after Shutdown, the result is empty, so callers
// take their no-value path instead of reaching through null.
std::wstring Value(const std::wstring& key, const Properties* set) {
    const Properties* props = set ? set : static_cast<const Properties*>(PropsUtils::m_spProperties);
    return props ? props->Get(key, L"") : std::wstring();
}

[[noreturn]] void Raise(const std::wstring& key, const char* function, int line,
                        const char* message = kNotFound) {
    throw PropsException(key, message, Exception::FormatCallerInfo(kSourceFile, function, line));
}

// Splits at commas, spaces and tabs; a run of separators counts as one, so "1, 2,,3" gives "1",
// "2", "3".
std::vector<std::wstring> Pieces(const std::wstring& value) {
    std::vector<std::wstring> pieces;
    std::wstring piece;
    for (wchar_t c : value) {
        if (c == L',' || c == L' ' || c == L'\t') {
            if (!piece.empty()) {
                pieces.push_back(piece);
            }
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no separator after it, so the loop leaves it unsaved.
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<int> IntPieces(const std::wstring& key, const Properties* set, const char* function, int line) {
    std::wstring value = Value(key, set);
    if (value.empty()) {
        Raise(key, function, line);
    }
    // Only an empty text raises; a value made of separators alone, such as ",", gets here and
    // gives an empty list.
    std::vector<int> out;
    for (const std::wstring& piece : Pieces(value)) {
        out.push_back(Vesk::atoi(piece.c_str()));
    }
    return out;
}

}  // namespace

PropsException::PropsException(const std::wstring& key, const std::string& message, const std::string& caller)
    : Exception("[" + WideToNarrow(key) + "] " + message, caller) {}

bool PropsUtils::LoadProperties(const char* pFileName) {
    OrbProps props(pFileName);
    if (!props.GetProperties()) {
        return false;
    }
    // Shutdown leaves the pointer null, so a later load starts a new set.
    if (!m_spProperties) {
        m_spProperties = new Properties;
    }
    // Copying merges: entries from earlier loads stay when this file lacks their keys.
    m_spProperties->Copy(*props.GetProperties());
    return true;
}

void PropsUtils::Shutdown() {
    m_spProperties = nullptr;
}

bool PropsUtils::DoesPropExist(const std::wstring& key, const Properties* set) {
    return !Value(key, set).empty();
}

bool PropsUtils::CanMakeString(const std::wstring& key, const Properties* set) {
    return DoesPropExist(key, set);
}

bool PropsUtils::CanMakeInt(const std::wstring& key, const Properties* set) {
    return DoesPropExist(key, set);
}

bool PropsUtils::CanMakeStringVector(const std::wstring& key, const Properties* set) {
    return DoesPropExist(key, set);
}

std::wstring PropsUtils::MakeString(const std::wstring& key, const std::wstring& defaultValue,
                                    const Properties* set) {
    std::wstring value = Value(key, set);
    return value.empty() ? defaultValue : value;
}

int PropsUtils::MakeInt(const std::wstring& key, int defaultValue, const Properties* set) {
    std::wstring value = Value(key, set);
    return value.empty() ? defaultValue : Vesk::atoi(value.c_str());
}

bool PropsUtils::MakeBoolean(const std::wstring& key, bool defaultValue, const Properties* set) {
    std::wstring value = Value(key, set);
    // The default stands in for an empty value only; a text outside the list below, such as "on",
    // gives false even when the default is true.
    if (value.empty()) {
        return defaultValue;
    }
    value = StringToLower(value);
    return value == L"yes" || value == L"y" || value == L"true" || value == L"t" || value == L"1";
}

double PropsUtils::MakeDouble(const std::wstring& key, double defaultValue, const Properties* set) {
    std::wstring value = Value(key, set);
    if (value.empty()) {
        return defaultValue;
    }
    wchar_t* pEnd = nullptr;
    double result = std::wcstod(value.c_str(), &pEnd);
    // wcstod stops at the first character it cannot use, so "1.5x" leaves pEnd at the "x", short
    // of the end, and raises instead of giving 1.5.
    if (pEnd != value.c_str() + value.size()) {
        Raise(key, "MakeDouble", __LINE__, "Property is not a number");
    }
    return result;
}

// Unlike the number lists, an empty value gives an empty list here and does not raise.
std::vector<std::wstring> PropsUtils::MakeStringVector(const std::wstring& key, const Properties* set) {
    return Pieces(Value(key, set));
}

std::vector<int> PropsUtils::MakeIntVector(const std::wstring& key, const Properties* set) {
    return IntPieces(key, set, "MakeIntVector", 198);
}

std::vector<int> PropsUtils::MakeIntVectorCSV(const std::wstring& key, const Properties* set) {
    return IntPieces(key, set, "MakeIntVectorCSV", 226);
}

std::vector<double> PropsUtils::MakeDoubleVector(const std::wstring& key, const Properties* set) {
    std::wstring value = Value(key, set);
    if (value.empty()) {
        Raise(key, "MakeDoubleVector", 300);
    }
    std::vector<double> out;
    for (const std::wstring& piece : Pieces(value)) {
        // Going through float rounds to single precision before widening, so 0.1 comes back as
        // about 0.100000001.
        out.push_back(double(float(Vesk::atof(piece.c_str()))));
    }
    return out;
}

Version PropsUtils::MakeVersion(const std::wstring& key, const Properties* set) {
    static const std::wstring suffix = L".version";
    std::wstring fullKey = key;
    // The size test must come first: for a key shorter than the suffix the unsigned subtraction
    // would wrap and substr would throw. The ending is compared in lower case, so "app.VERSION"
    // stays as it is while "app" becomes "app.version".
    if (fullKey.size() < suffix.size() ||
        StringToLower(fullKey.substr(fullKey.size() - suffix.size())) != suffix) {
        fullKey += suffix;
    }
    std::wstring value = Value(fullKey, set);
    if (value.empty()) {
        Raise(fullKey, "MakeVersion", 349);
    }
    return Version(value);
}

std::wstring PropsUtils::GetFirstValidProp(const std::vector<std::wstring>& keys, const Properties* set) {
    for (const std::wstring& key : keys) {
        if (DoesPropExist(key, set)) {
            return key;
        }
    }
    return std::wstring();
}

// Scans the text once from left to right. Inserted arguments go straight to the output and are not
// scanned again, so braces inside an argument stay literal.
std::wstring PropsUtils::MakeFormatString(const std::wstring& key, const std::vector<std::wstring>& arguments,
                                          const Properties* set) {
    std::wstring text = Value(key, set);
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == L'{') {
            size_t j = i + 1;
            size_t index = 0;
            // Digits are read only while index is no larger than the argument count, which keeps a
            // long run of digits from overflowing it.
            while (j < text.size() && text[j] >= L'0' && text[j] <= L'9' && index <= arguments.size()) {
                index = index * 10 + size_t(text[j] - L'0');
                ++j;
            }
            // Needs at least one digit, a closing brace and an existing argument. With two
            // arguments "{1}" is replaced, while "{}" and "{2}" fail here and are copied character
            // by character.
            if (j > i + 1 && j < text.size() && text[j] == L'}' && index < arguments.size()) {
                out += arguments[index];
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::wstring PropsUtils::MakeFormatString(const std::wstring& key, const std::wstring& argument,
                                          const Properties* set) {
    return MakeFormatString(key, std::vector<std::wstring>{argument}, set);
}

int PropsUtils::StringToInt(const std::wstring& text) {
    return Vesk::atoi(text.c_str());
}

}  // namespace Vesk
