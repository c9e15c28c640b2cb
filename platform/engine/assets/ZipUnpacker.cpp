/*
 * Unpacks a zip in three passes so that a bad package is turned down before the destination's
 * contents change. The first pass judges names, types and announced sizes from the directory
 * alone; the second extracts into a staging folder and counts the bytes that really come out; the
 * third compares the staged tree with the destination and then moves it in. A problem returns at
 * once as a Result with a status and, where known, the entry. The guards close the archive and
 * delete the staging folder on those early returns as well as on success.
 */
#include "engine/assets/ZipUnpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace engine {
namespace assets {

namespace {

using Status = ZipUnpacker::Status;
using Result = ZipUnpacker::Result;

Result Fail(Status status, std::string entry, std::string message) {
    Result r;
    r.status = status;
    r.entry = std::move(entry);
    r.message = std::move(message);
    return r;
}

struct ZipCloser {
    // Discarding closes the archive without writing anything back, which suits one opened for
    // reading.
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// What pass 2 needs from pass 1. The name is a copy, so it does not depend on the archive's own
// storage, and the index reopens exactly the entry that was judged, even if two share a name.
struct Entry {
    zip_uint64_t index;
    std::string name;
    bool isDir;
};

// A sibling of the destination, since pass 3 uses rename, which cannot cross file systems. Process
// id and counter keep parallel runs apart: "/data/store/" in process 812 gives
// "/data/store.unpack-812-1" first.
std::string StagingName(const std::string& destDir) {
    static std::atomic<unsigned> counter{0};
    std::string base = destDir;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + ".unpack-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Removes the staging folder on every way out.
struct StagingGuard {
    fs::path path;
    ~StagingGuard() {
        // The error_code overload is used so that a failed clean-up does not throw out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// write() may accept fewer bytes than asked, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated. Zero length succeeds without a call.
bool WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ZipUnpacker::IsSafeEntryName(const std::string& name) {
    if (name.empty()) return false;
    // Joining a path with an absolute one drops the left side, so "/x" would land outside the
    // staging folder.
    if (name[0] == '/' || name[0] == '\\') return false;
    // ".." only as a whole segment ("/" and "\\" both separate): "notes..v2.txt" is a plain name.
    if (FileUtils::hasDotDotSegment(name)) return false;
    // C functions stop at a NUL, so the name checked here would differ from the one opened.
    if (name.find('\0') != std::string::npos) return false;
    return true;
}

ZipUnpacker::Result ZipUnpacker::Unpack(const std::string& zipPath, const std::string& destDir) const {
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(zipPath.c_str(), ZIP_RDONLY, &openError));
    if (!za) return Fail(Status::OpenFailed, "", "not a readable zip");

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0) return Fail(Status::OpenFailed, "", "no entry table");
    // Judged before anything is reserved: a directory of a million empty entries is a bomb too.
    if (static_cast<uint64_t>(count) > maxEntries_) {
        return Fail(Status::TooManyEntries, "", "package over the entry limit");
    }

    // Pass 1: the whole package is judged before a single byte is written.
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    uint64_t announced = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !st.name) {
            return Fail(Status::ReadFailed, "", "entry without a name");
        }
        const std::string name = st.name;
        if (!IsSafeEntryName(name)) return Fail(Status::RefusedName, name, "entry name refused");

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // An entry counts as a folder by its trailing slash or, further down, by its Unix mode.
        bool isDir = name.back() == '/';
        if (zip_file_get_external_attributes(za.get(), i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
            // Zips made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF,
            // whose type bits 0xA000 mean a symbolic link.
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            const mode_t type = mode & S_IFMT;
            if (type == S_IFLNK) return Fail(Status::RefusedType, name, "link entry refused");
            // Type 0 means that no type was recorded, which is accepted as a plain entry.
            if (type != 0 && type != S_IFREG && type != S_IFDIR) {
                return Fail(Status::RefusedType, name, "special file refused");
            }
            if (type == S_IFDIR) isDir = true;
        }
        if (!isDir && (st.valid & ZIP_STAT_SIZE)) {
            announced += st.size;
            // The second test catches a sum that wraps round. With a limit of 100 and 10 bytes so
            // far, an entry claiming 2^64 - 5 brings the sum to 5, under the limit, but its own
            // size gives it away.
            if (announced > maxTotalBytes_ || st.size > maxTotalBytes_) {
                return Fail(Status::TooLarge, name, "package over the size limit");
            }
        }
        entries.push_back(Entry{i, name, isDir});
    }

    // Pass 2: out into the staging folder, counting what really comes out.
    std::error_code ec;
    StagingGuard staging{StagingName(destDir)};
    // Clears a leftover of the same name, because create_directories returns false for a folder
    // that already exists and the run would fail.
    fs::remove_all(staging.path, ec);
    if (!fs::create_directories(staging.path, ec)) return Fail(Status::WriteFailed, "", "staging folder not created");

    uint64_t written = 0;
    std::vector<char> buffer(64 * 1024);
    for (const Entry& e : entries) {
        std::string rel = e.name;
        while (!rel.empty() && rel.back() == '/') rel.pop_back();
        if (rel.empty()) continue;
        const fs::path target = staging.path / rel;
        if (e.isDir) {
            fs::create_directories(target, ec);
            // symlink_status does not follow links, so a link to a folder does not pass for one.
            if (ec || !fs::is_directory(fs::symlink_status(target))) {
                return Fail(Status::WriteFailed, e.name, "folder not created");
            }
            continue;
        }
        // A zip need not list its folders, so the parents of each file are created on demand.
        fs::create_directories(target.parent_path(), ec);
        if (ec) return Fail(Status::WriteFailed, e.name, "folder not created");

        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(za.get(), e.index, 0));
        if (!in) return Fail(Status::ReadFailed, e.name, "entry not readable");
        // O_TRUNC lets a repeated name replace the earlier file, so the last entry wins;
        // O_NOFOLLOW makes the open fail if the final part is a link.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return Fail(Status::WriteFailed, e.name, "file not created");
        Result failure;
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
            if (n < 0) {
                failure = Fail(Status::ReadFailed, e.name, "entry not readable");
                break;
            }
            if (n == 0) break;
            // Counted as the data arrives, because the size in the directory is only a claim or
            // may be absent. The test comes before the write, so the excess block does not reach
            // the disk.
            written += static_cast<uint64_t>(n);
            if (written > maxTotalBytes_) {
                failure = Fail(Status::TooLarge, e.name, "package over the size limit");
                break;
            }
            if (!WriteAll(fd, buffer.data(), static_cast<size_t>(n))) {
                failure = Fail(Status::WriteFailed, e.name, "file not written");
                break;
            }
        }
        // Failures above break out of the loop instead of returning, so the descriptor is closed
        // here in each case. close() can report a late write error, which counts only if nothing
        // failed before.
        if (::close(fd) != 0 && failure.ok()) failure = Fail(Status::WriteFailed, e.name, "file not written");
        if (!failure.ok()) return failure;
    }

    // Pass 3: check that everything fits the destination, then move it in.
    fs::create_directories(destDir, ec);
    if (!fs::is_directory(destDir, ec)) return Fail(Status::WriteFailed, "", "destination folder not created");
    const fs::path dest(destDir);
    std::vector<std::pair<fs::path, bool>> staged;  // relative path, is folder; parents first
    // This loop only looks; nothing moves until the whole tree has been compared. The iterator
    // visits a folder before its contents, which the parents-first order relies on.
    for (auto it = fs::recursive_directory_iterator(staging.path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const bool isDir = it->is_directory(ec);
        const fs::path rel = fs::relative(it->path(), staging.path, ec);
        if (ec) break;
        const fs::file_status there = fs::symlink_status(dest / rel, ec);
        // A path not yet present at the destination is normal; an error left in `ec` by that
        // lookup would end the loop and read as a failure.
        ec.clear();
        if (fs::is_symlink(there)) return Fail(Status::WriteFailed, rel.string(), "destination holds a link");
        // A file may replace a file and a folder may merge into a folder, but one kind does not
        // replace the other.
        if (fs::exists(there) && fs::is_directory(there) != isDir) {
            return Fail(Status::WriteFailed, rel.string(), "destination holds another kind of file");
        }
        staged.emplace_back(rel, isDir);
    }
    if (ec) return Fail(Status::WriteFailed, "", "staging folder not readable");
    for (const auto& s : staged) {
        const fs::path target = dest / s.first;
        if (s.second) {
            // Makes one level only, which is enough as parents come first; a folder that already
            // exists is no error.
            fs::create_directory(target, ec);
            if (ec) return Fail(Status::WriteFailed, s.first.string(), "folder not created");
        } else {
            // Replaces an existing file of that name in one step. Files at the destination that
            // the package does not contain stay where they are.
            fs::rename(staging.path / s.first, target, ec);
            if (ec) return Fail(Status::WriteFailed, s.first.string(), "file not moved into place");
        }
    }
    return Result{};
}

}  // namespace assets
}  // namespace engine
