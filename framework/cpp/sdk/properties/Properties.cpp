#include "properties/Properties.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/Spew.h"
#include "filesystem/IFileSystem.h"
#include "vesk/Vesk.h"

namespace Vesk {

const wchar_t* const Properties::TIMESTAMP_KEY = L"vesk.timestamp";

namespace {

const char kMark[] = "\xEF\xBB\xBF";
constexpr size_t kMarkSize = 3;
// Mixed into every character of the integrity value; any fixed value works, as long as it never changes.
constexpr uint32_t kHashMask = 0x5A3C;
constexpr int kMaxRecordBytes = 65535;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring Trim(const std::wstring& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool HasMark(const std::string& bytes) {
    return bytes.compare(0, kMarkSize, kMark) == 0;
}

// Lines end at "\n"; a final "\n" does not start another line.
std::vector<std::string> SplitLines(const std::string& bytes, size_t start) {
    std::vector<std::string> lines;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void ParseText(const std::string& bytes, Properties::PropertyMap& map) {
    bool utf8 = HasMark(bytes);
    for (const std::string& raw : SplitLines(bytes, utf8 ? kMarkSize : 0)) {
        // Without the mark the lines are in the process's multibyte encoding, which is UTF-8 here too.
        std::wstring untrimmed = utf8 ? UTF8ToWide(raw) : NarrowToWide(raw);
        // Only a "#" in the first column makes a comment; "  #a = 1" is the key "#a".
        if (!untrimmed.empty() && untrimmed[0] == L'#') {
            continue;
        }
        std::wstring line = Trim(untrimmed);
        if (line.empty()) {
            continue;
        }
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos || eq == 0) {
            continue;
        }
        std::wstring key = Trim(line.substr(0, eq));
        if (key.empty()) {
            continue;
        }
        map[key] = Trim(line.substr(eq + 1));
    }
}

// Written to a temporary file beside the target, flushed to the disk and renamed over it.
bool WriteFileAtomically(const char* pFileName, const std::string& bytes) {
    std::string tempName = std::string(pFileName) + ".tmp";
    FILE* fp = std::fopen(tempName.c_str(), "wb");
    if (!fp) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    ok = std::fflush(fp) == 0 && ok;
    ok = fsync(fileno(fp)) == 0 && ok;
    ok = std::fclose(fp) == 0 && ok;
    if (!ok || std::rename(tempName.c_str(), pFileName) != 0) {
        std::remove(tempName.c_str());
        return false;
    }
    return true;
}

// The 16-bit units of a text: characters above U+FFFF become surrogate pairs, others are cut to 16 bits.
std::vector<uint16_t> Units(const std::wstring& text) {
    std::vector<uint16_t> units;
    units.reserve(text.size());
    for (wchar_t wc : text) {
        uint32_t c = uint32_t(wc);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            units.push_back(uint16_t(0xD800 | (c >> 10)));
            units.push_back(uint16_t(0xDC00 | (c & 0x3FF)));
        } else {
            units.push_back(uint16_t(c & 0xFFFF));
        }
    }
    return units;
}

int EncodedLength(const std::vector<uint16_t>& units) {
    int n = 0;
    for (uint16_t u : units) {
        n += (u >= 1 && u <= 0x7F) ? 1 : (u <= 0x7FF ? 2 : 3);
    }
    return n;
}

}  // namespace

Properties::Properties() {}

Properties::Properties(const unsigned char* buffer, int size) {
    if (!buffer || size < 2) {
        Warning("Vesk::Properties: binary form shorter than its header\n");
        return;
    }
    int total = buffer[0] << 8 | buffer[1];
    if (total > size - 2) {
        Warning("Vesk::Properties: binary form truncated (%d of %d bytes)\n", size - 2, total);
        return;
    }
    const unsigned char* p = buffer + 2;
    int left = total;
    while (left > 0) {
        int keyLen = 0, valueLen = 0;
        std::wstring key = FromUTF(p, left, &keyLen);
        if (keyLen == 0) {
            break;
        }
        std::wstring value = FromUTF(p + keyLen, left - keyLen, &valueLen);
        if (valueLen == 0) {
            break;
        }
        m_Map[key] = value;
        p += keyLen + valueLen;
        left -= keyLen + valueLen;
    }
    if (left != 0) {
        Warning("Vesk::Properties: binary form malformed\n");
        m_Map.clear();
    }
}

Properties::~Properties() {}

void Properties::DeleteThis() {
    delete this;
}

void Properties::Copy(const Properties& other) {
    for (const auto& entry : other.m_Map) {
        m_Map[entry.first] = entry.second;
    }
}

void Properties::Clear() {
    m_Map.clear();
}

void Properties::Swap(const Properties& other) {
    if (&other != this) {
        m_Map = other.m_Map;
    }
}

void Properties::Put(const std::wstring& key, const std::wstring& value) {
    m_Map[key] = value;
}

std::wstring Properties::Get(const std::wstring& key, const std::wstring& defaultValue) const {
    auto it = m_Map.find(key);
    return it == m_Map.end() ? defaultValue : it->second;
}

std::string Properties::Get(const std::string& key, const std::string& defaultValue) const {
    auto it = m_Map.find(NarrowToWide(key));
    return it == m_Map.end() ? defaultValue : WideToNarrow(it->second);
}

std::wstring Properties::ToString() const {
    std::wstring out;
    for (const auto& entry : m_Map) {
        if (!out.empty()) {
            out += L", ";
        }
        out += entry.first + L"=" + entry.second;
    }
    return out;
}

bool Properties::Load(const char* pFileName) {
    return Load(pFileName, m_Map);
}

bool Properties::Load(const char* pFileName, PropertyMap& map) {
    if (!pFileName || !g_pFileSystem) {
        return false;
    }
    FileHandle_t file = g_pFileSystem->Open(pFileName, "rb");
    if (!file) {
        return false;
    }
    std::string bytes(g_pFileSystem->Size(file), '\0');
    int n = bytes.empty() ? 0 : g_pFileSystem->Read(&bytes[0], int(bytes.size()), file);
    g_pFileSystem->Close(file);
    if (n != int(bytes.size())) {
        return false;
    }
    ParseText(bytes, map);
    return true;
}

bool Properties::Save(const char* pFileName) {
    if (!pFileName || !g_pFileSystem) {
        return false;
    }
    GenerateHash(true);
    std::string bytes(kMark);
    for (const auto& entry : m_Map) {
        bytes += WideToUTF8(entry.first) + "=" + WideToUTF8(entry.second) + "\n";
    }
    std::string tempName = std::string(pFileName) + ".tmp";
    FileHandle_t file = g_pFileSystem->Open(tempName.c_str(), "wb");
    if (!file) {
        Warning("Vesk::Properties: could not save %s\n", pFileName);
        return false;
    }
    bool ok = g_pFileSystem->Write(bytes.data(), int(bytes.size()), file) == int(bytes.size());
    g_pFileSystem->Flush(file);
    ok = g_pFileSystem->IsOk(file) && ok;
    g_pFileSystem->Close(file);
    if (!ok || !g_pFileSystem->RenameFile(tempName.c_str(), pFileName)) {
        Warning("Vesk::Properties: could not save %s\n", pFileName);
        g_pFileSystem->RemoveFile(tempName.c_str());
        return false;
    }
    return true;
}

std::wstring Properties::GenerateHash(bool store) {
    m_Map.erase(TIMESTAMP_KEY);
    uint32_t sum = 0;
    for (const auto& entry : m_Map) {
        for (wchar_t c : entry.first) {
            sum += uint32_t(c) ^ kHashMask;
        }
        for (wchar_t c : entry.second) {
            sum += uint32_t(c) ^ kHashMask;
        }
    }
    std::wstring value = MakeNumberWideString(int32_t(sum));
    if (store) {
        m_Map[TIMESTAMP_KEY] = value;
    }
    return value;
}

bool Properties::AddHashToFile(const char* pFileName) {
    if (!pFileName) {
        return false;
    }
    Properties current;
    if (!current.Load(pFileName)) {
        return false;
    }
    std::wstring hash = current.GenerateHash(false);
    FILE* fp = std::fopen(pFileName, "rb");
    if (!fp) {
        return false;
    }
    std::string bytes;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), fp)) > 0) {
        bytes.append(chunk, n);
    }
    bool readOk = std::ferror(fp) == 0;
    std::fclose(fp);
    if (!readOk) {
        return false;
    }
    // The lines are kept byte for byte; only the first integrity line goes and a fresh one ends the file.
    std::vector<std::string> lines = SplitLines(bytes, HasMark(bytes) ? kMarkSize : 0);
    const std::string prefix = WideToUTF8(TIMESTAMP_KEY) + "=";
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->compare(0, prefix.size(), prefix) == 0) {
            lines.erase(it);
            break;
        }
    }
    lines.push_back(prefix + WideToUTF8(hash));
    std::string out(kMark);
    for (size_t i = 0; i < lines.size(); ++i) {
        out += (i ? "\n" : "") + lines[i];
    }
    if (!WriteFileAtomically(pFileName, out)) {
        Warning("Vesk::Properties: could not rewrite %s\n", pFileName);
        return false;
    }
    return true;
}

int Properties::ToUTF(const std::wstring& text, unsigned char* buffer, int size) {
    std::vector<uint16_t> units = Units(text);
    int n = EncodedLength(units);
    if (!buffer || n > kMaxRecordBytes || size < 2 || n > size - 2) {
        return 0;
    }
    unsigned char* p = buffer;
    *p++ = (unsigned char)(n >> 8);
    *p++ = (unsigned char)(n & 0xFF);
    for (uint16_t u : units) {
        if (u >= 1 && u <= 0x7F) {
            *p++ = (unsigned char)u;
        } else if (u <= 0x7FF) {
            *p++ = (unsigned char)(0xC0 | (u >> 6));
            *p++ = (unsigned char)(0x80 | (u & 0x3F));
        } else {
            *p++ = (unsigned char)(0xE0 | (u >> 12));
            *p++ = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
            *p++ = (unsigned char)(0x80 | (u & 0x3F));
        }
    }
    return n + 2;
}

int Properties::ToUTF(unsigned char* buffer, int size) const {
    int total = 0;
    std::vector<const PropertyMap::value_type*> kept;
    for (const auto& entry : m_Map) {
        int keyLen = EncodedLength(Units(entry.first));
        int valueLen = EncodedLength(Units(entry.second));
        if (keyLen > kMaxRecordBytes || valueLen > kMaxRecordBytes) {
            Warning("Vesk::Properties: entry too long for the binary form, left out\n");
            continue;
        }
        total += 4 + keyLen + valueLen;
        if (total > MAX_BINARY_SIZE - 2) {
            Warning("Vesk::Properties: set too large for the binary form\n");
            return -1;
        }
        kept.push_back(&entry);
    }
    if (!buffer || total > size - 2) {
        return -1;
    }
    buffer[0] = (unsigned char)(total >> 8);
    buffer[1] = (unsigned char)(total & 0xFF);
    int pos = 2;
    for (const PropertyMap::value_type* pEntry : kept) {
        pos += ToUTF(pEntry->first, buffer + pos, size - pos);
        pos += ToUTF(pEntry->second, buffer + pos, size - pos);
    }
    return pos;
}

std::wstring Properties::FromUTF(const unsigned char* buffer, int size, int* pConsumed) {
    if (pConsumed) {
        *pConsumed = 0;
    }
    if (!buffer || size < 2) {
        return std::wstring();
    }
    int n = buffer[0] << 8 | buffer[1];
    if (n > size - 2) {
        return std::wstring();
    }
    const unsigned char* p = buffer + 2;
    const unsigned char* end = p + n;
    std::vector<uint16_t> units;
    while (p < end) {
        unsigned char b = *p;
        if (b < 0x80) {
            units.push_back(b);
            p += 1;
        } else if ((b & 0xE0) == 0xC0) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80) {
                return std::wstring();
            }
            units.push_back(uint16_t((b & 0x1F) << 6 | (p[1] & 0x3F)));
            p += 2;
        } else if ((b & 0xF0) == 0xE0) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) {
                return std::wstring();
            }
            units.push_back(uint16_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)));
            p += 3;
        } else {
            return std::wstring();
        }
    }
    std::wstring text;
    for (size_t i = 0; i < units.size(); ++i) {
        uint16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            text += wchar_t(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            text += wchar_t(u);
        }
    }
    if (pConsumed) {
        *pConsumed = n + 2;
    }
    return text;
}

}  // namespace Vesk
