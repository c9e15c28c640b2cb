#pragma once

#include <cstdint>
#include <string>

namespace engine {
namespace assets {

// Unpacks downloaded packages. Every entry is checked before anything is written: names that are
// absolute or contain "..", links and other special files are refused, and so is a package whose
// contents exceed the size limit or that holds more entries than the entry limit. The files are unpacked into a staging folder beside the
// destination and moved into it only when all of them are out, so a refused or broken package
// leaves the destination as it was.
class ZipUnpacker {
public:
    enum class Status {
        Ok,
        OpenFailed,    // not a readable zip
        RefusedName,   // absolute, "..", empty
        RefusedType,   // a link, device, pipe or socket
        TooLarge,      // over the size limit (announced or actual)
        TooManyEntries,  // more entries than the entry limit
        ReadFailed,    // an entry could not be read (corrupt, encrypted)
        WriteFailed,   // the staging folder or the destination could not be written
    };
    struct Result {
        Status status = Status::Ok;
        std::string entry;  // the entry that failed, when there is one
        std::string message;
        bool ok() const { return status == Status::Ok; }
    };

    static constexpr uint64_t kDefaultMaxTotalBytes = 256ull * 1024 * 1024;
    static constexpr uint64_t kDefaultMaxEntries = 10000;

    explicit ZipUnpacker(uint64_t maxTotalBytes = kDefaultMaxTotalBytes, uint64_t maxEntries = kDefaultMaxEntries)
        : maxTotalBytes_(maxTotalBytes), maxEntries_(maxEntries) {}

    // destDir is created when missing. Files already in it that the package does not hold stay.
    Result Unpack(const std::string& zipPath, const std::string& destDir) const;

    // The name check on its own: the rules above, for one entry name.
    static bool IsSafeEntryName(const std::string& name);

private:
    uint64_t maxTotalBytes_;
    uint64_t maxEntries_;
};

}  // namespace assets
}  // namespace engine
