#pragma once

#include <map>
#include <string>

#include "base/NiRefObject.h"

namespace Vesk {

// Settings as pairs of wide texts, in ascending order of the keys' character codes.
//
// Text files: the mark EF BB BF, then one "key=value" line per entry in UTF-8. Reading skips empty lines,
// lines starting with "#", and lines without a key before their first "="; keys and values lose leading
// and trailing blanks, tabs and line breaks; a later key wins.
//
// Binary form: a 16-bit big-endian count of the bytes that follow, then key and value of each entry as
// text records (16-bit big-endian length, then modified UTF-8: 1 byte for 1 to 127, 2 bytes for 0 and 128
// to 2,047, 3 bytes above; characters above U+FFFF as a surrogate pair).
//
// The integrity entry "vesk.timestamp" is a checksum of the other entries; it tells nothing about who wrote
// the file.
class Properties : public NiRefObject {
public:
    typedef std::map<std::wstring, std::wstring> PropertyMap;

    static const wchar_t* const TIMESTAMP_KEY;
    // Largest binary form: the count field is 16 bits.
    static const int MAX_BINARY_SIZE = 2 + 65535;

    Properties();
    // From the binary form in buffer (size bytes); a form that is truncated or malformed gives an empty set.
    Properties(const unsigned char* buffer, int size);
    ~Properties() override;

    void DeleteThis() override;
    // Puts every entry of other into this set.
    virtual void Copy(const Properties& other);
    virtual void Clear();
    // This set's entries become a copy of other's; other keeps its own.
    virtual void Swap(const Properties& other);

    void Put(const std::wstring& key, const std::wstring& value);
    std::wstring Get(const std::wstring& key, const std::wstring& defaultValue = L"") const;
    // Narrow texts are UTF-8.
    std::string Get(const std::string& key, const std::string& defaultValue) const;
    const PropertyMap& GetMap() const { return m_Map; }
    bool IsEmpty() const { return m_Map.empty(); }
    // "key=value" pieces in key order joined by ", ".
    std::wstring ToString() const;

    // Reads a text file through g_pFileSystem into this set (or the map); false when it cannot be opened or
    // read to its end.
    bool Load(const char* pFileName);
    static bool Load(const char* pFileName, PropertyMap& map);
    // Stores the integrity entry and writes the text file: to a temporary file that is renamed into place,
    // so a failed save leaves the old file. False when anything could not be written.
    bool Save(const char* pFileName);
    // The integrity value of the entries other than the integrity entry, which is removed first; with
    // store, it is put as the integrity entry.
    std::wstring GenerateHash(bool store);
    // Rewrites a text file (through the C library) with a fresh integrity line as its last line.
    static bool AddHashToFile(const char* pFileName);

    // Writes the binary form; its length, or -1 when it does not fit size (or 65,537) bytes. An entry
    // whose key or value is longer than a record can hold is left out.
    int ToUTF(unsigned char* buffer, int size) const;
    // One text record; its length, or 0 when it does not fit.
    static int ToUTF(const std::wstring& text, unsigned char* buffer, int size);
    // One text record from at most size bytes; a truncated or malformed record gives an empty text and
    // *pConsumed 0, else *pConsumed is the record's length.
    static std::wstring FromUTF(const unsigned char* buffer, int size, int* pConsumed = nullptr);

private:
    PropertyMap m_Map;
};

}  // namespace Vesk
