// Arbitrary bytes as a downloaded package, unpacked into a destination two levels inside a scratch folder.
// Whatever the entries' names and kinds, nothing may appear outside the destination (the staging folder
// beside it included), and nothing inside it may be a link.
// fuzz-flags: -max_len=16384
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "QuietSpew.h"
#include "engine/assets/ZipUnpacker.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path root = fs::path("/tmp") / ("package_unpack_fuzz_" + std::to_string(getpid()));
    Scratch() { fs::create_directories(root / "outer" / "dest"); }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    const fs::path zip = scratch.root / "package.zip";
    const fs::path dest = scratch.root / "outer" / "dest";
    FILE* fp = std::fopen(zip.c_str(), "wb");
    if (!fp) {
        return 0;
    }
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);

    engine::assets::ZipUnpacker unpacker(1 << 20);
    unpacker.Unpack(zip.string(), dest.string());

    std::error_code ec;
    const std::set<fs::path> expected = {zip, scratch.root / "outer", dest};
    for (auto it = fs::recursive_directory_iterator(scratch.root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        const bool inside = p.string().rfind(dest.string() + "/", 0) == 0;
        if (inside) {
            if (fs::is_symlink(fs::symlink_status(p))) {
                __builtin_trap();
            }
            continue;
        }
        if (!expected.count(p)) {
            __builtin_trap();  // written outside the destination
        }
    }
    fs::remove_all(dest, ec);
    fs::create_directories(dest, ec);
    return 0;
}
