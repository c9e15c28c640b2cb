#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "properties/Properties.h"
#include "properties/PropsException.h"
#include "threads/Version.h"

namespace Vesk {

// Typed lookups over a set of properties; a null set means the process-wide one. Lookups that need a
// value throw PropsException when it is empty.
class PropsUtils {
public:
    static NiPointer<Properties> m_spProperties;

    // Loads the file with OrbProps and copies its entries into the process-wide set; false for an empty name.
    static bool LoadProperties(const char* pFileName);
    static void Shutdown();

    // True when the key's value is not empty.
    static bool DoesPropExist(const std::wstring& key, const Properties* set = nullptr);
    static bool CanMakeString(const std::wstring& key, const Properties* set = nullptr);
    static bool CanMakeInt(const std::wstring& key, const Properties* set = nullptr);
    static bool CanMakeStringVector(const std::wstring& key, const Properties* set = nullptr);

    // Empty values give the default.
    static std::wstring MakeString(const std::wstring& key, const std::wstring& defaultValue,
                                   const Properties* set = nullptr);
    static int MakeInt(const std::wstring& key, int defaultValue, const Properties* set = nullptr);
    // "yes", "y", "true", "t" and "1" in any case are true; any other text false.
    static bool MakeBoolean(const std::wstring& key, bool defaultValue, const Properties* set = nullptr);
    // The whole value must be a number ("nan", "inf" and "infinity" count); otherwise PropsException.
    static double MakeDouble(const std::wstring& key, double defaultValue, const Properties* set = nullptr);

    // Pieces between commas and blanks, empty pieces dropped.
    static std::vector<std::wstring> MakeStringVector(const std::wstring& key,
                                                      const Properties* set = nullptr);
    static std::vector<int> MakeIntVector(const std::wstring& key, const Properties* set = nullptr);
    static std::vector<int> MakeIntVectorCSV(const std::wstring& key, const Properties* set = nullptr);
    static std::vector<double> MakeDoubleVector(const std::wstring& key, const Properties* set = nullptr);
    // The key gets ".version" unless it ends with it already.
    static Version MakeVersion(const std::wstring& key, const Properties* set = nullptr);

    // The first key whose value is not empty; "" when none.
    static std::wstring GetFirstValidProp(const std::vector<std::wstring>& keys,
                                          const Properties* set = nullptr);
    // The key's text with every "{i}" replaced by arguments[i]; placeholders without an argument stay.
    static std::wstring MakeFormatString(const std::wstring& key, const std::vector<std::wstring>& arguments,
                                         const Properties* set = nullptr);
    static std::wstring MakeFormatString(const std::wstring& key, const std::wstring& argument,
                                         const Properties* set = nullptr);

    // The leading decimal integer of the text.
    static int StringToInt(const std::wstring& text);
};

}  // namespace Vesk
