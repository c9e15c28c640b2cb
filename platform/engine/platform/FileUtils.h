#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Files over the real file system. Relative names are looked up through the search paths, in order, then in
// the resource root; absolute paths are used as they are. A name or path with a ".." segment is refused
// everywhere (lookup, read, write, remove), so names that come from servers cannot leave their folders.
// Search-path state is locked, so worker threads may read and write files.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The app's writable folder, created when missing; returned with a trailing "/".
    void setWritablePath(const std::string& folder);
    std::string getWritablePath() const;

    // Folder against which relative search paths are resolved (default: the working folder).
    void setDefaultResourceRootPath(const std::string& folder);
    std::string getDefaultResourceRootPath() const;

    // Stored as folders with a trailing "/" (relative ones resolved against the resource root); repeated
    // entries are kept once.
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    // Appends after the existing entries (nothing when already there), or puts it first when `front` (moving
    // it when already there).
    void addSearchPath(const std::string& path, bool front = false);

    // The full path of an existing file or folder, or "" when none is found or the name is refused.
    std::string fullPathForFilename(const std::string& filename) const;

    static bool isAbsolutePath(const std::string& path);
    static bool hasDotDotSegment(const std::string& path);

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    // Creates the folder and its parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool removeDirectory(const std::string& path) const;
    // Size in bytes, or -1 when there is no such file.
    long getFileSize(const std::string& filename) const;

    // Whole file; false when it cannot be read (an empty file reads as true with nothing in `out`).
    bool getContents(const std::string& filename, std::string* out) const;
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // Atomic: the bytes go to a temporary file beside the target, which is renamed over it only when
    // complete, so a reader sees the old file or the new one, never a part.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    static bool writeFileAtomically(const std::string& fullPath, const void* data, std::size_t size);
    // Removes the temporary files that atomic writes of fullPath left when the process died in them; only
    // for a file that no other thread or process writes at the same time. Returns how many went.
    static int removeStaleTemporaries(const std::string& fullPath);

    // Value-map files in the form of ValueMapXml.h. A missing, empty or unreadable file reads as an empty map
    // (unreadable ones with a warning); the write is atomic.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;

    // Tests: called with the temporary file just before the rename; returning false stops the write there,
    // as if the process died (the temporary file is removed, the target is untouched).
    static void setBeforeRenameHook(std::function<bool(const std::string& tempPath)> hook);

    // Back to the start state: no search paths, working folder as root, default writable folder.
    void reset();

private:
    FileUtils();
    // A readable path for `filename`: absolute ones as given, relative ones through the lookup; "" if refused.
    std::string resolve(const std::string& filename) const;
    static std::string asFolder(const std::string& path);
    std::string resolveFolder(const std::string& path) const;

    mutable std::mutex _mutex;
    std::string _writablePath;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
};

}  // namespace engine
