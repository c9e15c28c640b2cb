// Arbitrary bytes as the "zip0.zip" archive of a search path of the file system. The names are taken from
// the bytes' central directory by a walk of this target's own; every one that opens must read back exactly
// its size, lie within the bytes, and have the same size by name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "QuietSpew.h"
#include "stdio/CFileSystem_Stdio.h"

namespace {

uint32_t Le(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) {
        v = v << 8 | p[i];
    }
    return v;
}

// The names of the central directory records, as far as they lie within the bytes.
std::vector<std::string> Names(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    if (size < 22) {
        return names;
    }
    for (size_t at = size - 22 + 1; at-- > 0;) {
        if (Le(data + at, 4) != 0x06054B50) {
            continue;
        }
        const uint32_t count = Le(data + at + 10, 2);
        size_t record = Le(data + at + 16, 4);
        for (uint32_t i = 0; i < count && record + 46 <= size; ++i) {
            const size_t nameLength = Le(data + record + 28, 2);
            const size_t extra = Le(data + record + 30, 2);
            const size_t comment = Le(data + record + 32, 2);
            if (record + 46 + nameLength > size) {
                break;
            }
            names.emplace_back(reinterpret_cast<const char*>(data + record + 46), nameLength);
            record += 46 + nameLength + extra + comment;
        }
        break;
    }
    return names;
}

struct ScratchFolder {
    std::string path = "/tmp/zip_directory_fuzz_" + std::to_string(getpid());
    ScratchFolder() { mkdir(path.c_str(), 0700); }
    ~ScratchFolder() {
        std::remove((path + "/zip0.zip").c_str());
        rmdir(path.c_str());
    }
};

bool Plain(const std::string& name) {
    // Names that the file system would take as they stand, or that reach outside the folder, or the
    // archive's own file, are no look-ups in the archive.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
        return false;
    }
    std::string lower;
    for (char c : name) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower != "zip0.zip" && lower.rfind("//", 0) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchFolder folder;
    const std::string archive = folder.path + "/zip0.zip";
    FILE* fp = std::fopen(archive.c_str(), "wb");
    if (!fp) {
        return 0;
    }
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);

    CFileSystem_Stdio fs;
    fs.AddSearchPath(folder.path.c_str(), "GAME");
    std::vector<char> buf(512);
    for (const std::string& name : Names(data, size)) {
        if (!Plain(name)) {
            continue;
        }
        FileHandle_t file = fs.Open(name.c_str(), "rb");
        if (!file) {
            continue;
        }
        const uint64_t length = fs.Size(file);
        if (length > size) {
            __builtin_trap();
        }
        uint64_t total = 0;
        int n;
        while ((n = fs.Read(buf.data(), int(buf.size()), file)) > 0) {
            total += uint64_t(n);
        }
        if (total != length) {
            __builtin_trap();
        }
        fs.Close(file);
        if (length > 0 && fs.Size(name.c_str()) != length) {
            __builtin_trap();
        }
    }
    return 0;
}
