/*
 * Helpers for tests that work on real files: a temporary folder that removes itself, a zip writer,
 * plain reading and writing of files, and a snapshot of a folder tree. A test typically writes a
 * package into the folder, takes a snapshot, runs the code under test and compares with a second
 * snapshot.
 */
#pragma once

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "tessaly-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in
        // a zero byte.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        // An empty path marks a failed creation, and the destructor then removes nothing.
        path_ = made ? made : "";
    }
    ~ScratchDir() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // Two objects with the same path would both remove the folder, the first one while the other
    // is still in use.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

struct ZipEntry {
    std::string name;
    std::string content;  // a link's target for links
    // Last and with a default, so {"a.txt", "a"} is enough for a plain file.
    enum class Kind { File, Folder, Link } kind = Kind::File;
};

// Writes a zip with libzip, entries in the order given. Names are stored as they are, unchecked.
inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return false;
    for (const ZipEntry& e : entries) {
        zip_int64_t idx;
        if (e.kind == ZipEntry::Kind::Folder) {
            idx = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
            // the entries must live and stay unchanged until then.
            zip_source_t* src = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
            idx = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // has to be freed here.
            if (idx < 0) zip_source_free(src);
        }
        if (idx < 0) {
            zip_discard(za);
            return false;
        }
        const zip_uint32_t mode = e.kind == ZipEntry::Kind::Link     ? (S_IFLNK | 0777)
                                  : e.kind == ZipEntry::Kind::Folder ? (S_IFDIR | 0755)
                                                                     : (S_IFREG | 0644);
        // For Unix entries the file mode sits in the upper 16 bits of the attributes. A plain file
        // has mode 0100644, or 0x81A4, and is stored as 0x81A40000. This is what makes a link
        // entry a link and not a file holding a path.
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    // The archive is written only at this point, so the result of closing decides whether there is
    // a zip at all.
    return zip_close(za) == 0;
}

inline void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A file that can't be opened reads as "", the same as an empty one; check that it exists where
// the difference matters.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every path below root with its kind and, for files, its content: equal snapshots mean an untouched tree.
inline std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = std::filesystem::relative(it->path(), root).string();
        // Must come before the folder test, since is_directory follows a link and would take a
        // link to a folder for the folder itself.
        if (it->is_symlink()) {
            out[rel] = "link:" + std::filesystem::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            out[rel] = "dir";
        } else {
            out[rel] = "file:" + ReadFile(it->path().string());
        }
    }
    return out;
}

}  // namespace testsupport
