// Feeds arbitrary bytes to the pack-file loader, then reads every file of a pack that loads through the file
// system: nothing may be read from outside the bytes, and every entry must lie within them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Spew.h"
#include "packfile/CPackFile.h"
#include "stdio/CFileSystem_Stdio.h"

namespace {

SpewRetval_t QuietSpew(SpewType_t, const char*) {
    return SPEW_CONTINUE;
}

void CollectPaths(const CPackFile::CDirectory* pDirectory, const std::string& prefix,
                  std::vector<std::string>& out) {
    for (const CPackFile::CFileEntry* pFile : pDirectory->m_Files) {
        out.push_back(prefix + pFile->m_szName);
    }
    for (const CPackFile::CDirectory* pSub : pDirectory->m_SubDirectories) {
        CollectPaths(pSub, prefix + pSub->m_szName + "/", out);
    }
}

// The scratch pack, removed when the fuzzer ends.
struct ScratchPack {
    std::string path = "/tmp/packfile_fuzz_" + std::to_string(getpid()) + ".pak";
    ~ScratchPack() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (SpewOutputFunc(QuietSpew), true);
    (void)quiet;
    static ScratchPack scratch;
    const std::string& path = scratch.path;
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) {
        return 0;
    }
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);

    CFileSystem_Stdio fs;
    std::vector<std::string> paths;
    {
        CPackFile pack(&fs);
        if (pack.Load(path.c_str()) != 0) {
            return 0;
        }
        CollectPaths(pack.Root(), "", paths);
        for (const std::string& name : paths) {
            int offset = -1, length = -1;
            if (pack.getFileInfo(name.c_str(), offset, length) == 0 &&
                (offset < 0 || length < 0 || uint64_t(offset) + uint64_t(length) > size)) {
                __builtin_trap();
            }
        }
    }
    if (!fs.OpenPackFile("FUZZ", path.c_str(), PATH_ADD_TO_TAIL)) {
        __builtin_trap();  // it loaded a moment ago
    }
    std::vector<char> buf(512);
    for (const std::string& name : paths) {
        if (name.empty() || name[0] == '/' || name.find(':') != std::string::npos) {
            continue;  // such a name is opened as it stands, not looked up in the pack
        }
        FileHandle_t file = fs.Open(name.c_str(), "rb", "FUZZ");
        if (!file) {
            continue;
        }
        uint64_t total = 0;
        int n;
        while ((n = fs.Read(buf.data(), int(buf.size()), file)) > 0) {
            total += uint64_t(n);
        }
        if (total != fs.Size(file)) {
            __builtin_trap();
        }
        fs.Close(file);
    }
    return 0;
}
