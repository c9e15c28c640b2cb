#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/Spew.h"
#include "engine/platform/ValueMapXml.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<bool(const std::string&)>& beforeRenameHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

bool statPath(const std::string& path, struct stat* st) { return !path.empty() && ::stat(path.c_str(), st) == 0; }

std::string defaultWritablePath() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    return base + "/tessaly-writable";
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    std::error_code ec;
    _resourceRoot = asFolder(fs::current_path(ec).string());
    _writablePath = asFolder(defaultWritablePath());
}

std::string FileUtils::asFolder(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool FileUtils::hasDotDotSegment(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

void FileUtils::setWritablePath(const std::string& folder) {
    if (folder.empty() || hasDotDotSegment(folder)) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = asFolder(folder);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _writablePath;
}

void FileUtils::setDefaultResourceRootPath(const std::string& folder) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceRoot = asFolder(folder);
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resourceRoot;
}

std::string FileUtils::resolveFolder(const std::string& path) const {
    return asFolder(isAbsolutePath(path) ? path : _resourceRoot + path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const std::string& path : paths) {
        if (path.empty() || hasDotDotSegment(path)) continue;
        std::string folder = resolveFolder(path);
        if (std::find(_searchPaths.begin(), _searchPaths.end(), folder) == _searchPaths.end()) {
            _searchPaths.push_back(folder);
        }
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty() || hasDotDotSegment(path)) return;
    std::lock_guard<std::mutex> lock(_mutex);
    std::string folder = resolveFolder(path);
    auto it = std::find(_searchPaths.begin(), _searchPaths.end(), folder);
    if (it != _searchPaths.end()) {
        if (!front) return;
        _searchPaths.erase(it);  // asked first: it moves to the front
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), folder);
    } else {
        _searchPaths.push_back(folder);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (hasDotDotSegment(filename)) {
        Warning("refused file name with a \"..\" segment: %s\n", filename.c_str());
        return std::string();
    }
    struct stat st;
    if (isAbsolutePath(filename)) return statPath(filename, &st) ? filename : std::string();
    std::lock_guard<std::mutex> lock(_mutex);
    for (const std::string& folder : _searchPaths) {
        std::string candidate = folder + filename;
        if (statPath(candidate, &st)) return candidate;
    }
    std::string candidate = _resourceRoot + filename;
    return statPath(candidate, &st) ? candidate : std::string();
}

std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (hasDotDotSegment(filename)) {
        Warning("refused file name with a \"..\" segment: %s\n", filename.c_str());
        return std::string();
    }
    if (isAbsolutePath(filename)) return filename;
    return fullPathForFilename(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    struct stat st;
    return statPath(resolve(filename), &st) && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st;
    return statPath(resolve(path), &st) && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (!isAbsolutePath(path) || hasDotDotSegment(path)) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool FileUtils::removeFile(const std::string& path) const {
    if (!isAbsolutePath(path) || hasDotDotSegment(path)) return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    if (!isAbsolutePath(path) || hasDotDotSegment(path)) return false;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(path, ec))) return false;
    fs::remove_all(path, ec);
    return !ec;
}

long FileUtils::getFileSize(const std::string& filename) const {
    struct stat st;
    if (!statPath(resolve(filename), &st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

bool FileUtils::getContents(const std::string& filename, std::string* out) const {
    out->clear();
    std::string path = resolve(filename);
    struct stat st;
    if (!statPath(path, &st) || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    getContents(filename, &text);
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string bytes;
    getContents(filename, &bytes);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, data.data(), data.size());
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, data.data(), data.size());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    ValueMap map;
    std::string text;
    if (!getContents(filename, &text)) return map;
    if (!valueMapFromXml(text, &map)) Warning("value map file %s is not readable; using an empty map\n", filename.c_str());
    return map;
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    std::string text = valueMapToXml(map);
    return writeFileAtomically(fullPath, text.data(), text.size());
}

void FileUtils::setBeforeRenameHook(std::function<bool(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    beforeRenameHook() = std::move(hook);
}

namespace {

// mkstemp's pattern; its six X are replaced.
const char kTempSuffix[] = ".tmp-XXXXXX";

}  // namespace

int FileUtils::removeStaleTemporaries(const std::string& fullPath) {
    if (!isAbsolutePath(fullPath) || hasDotDotSegment(fullPath) || fullPath.back() == '/') return 0;
    const fs::path target(fullPath);
    const std::string prefix = target.filename().string() + ".tmp-";
    const std::size_t length = target.filename().string().size() + sizeof(kTempSuffix) - 1;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == length && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec) && fs::remove(it->path(), ec)) {
            ++removed;
        }
    }
    return removed;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const void* data, std::size_t size) {
    if (!isAbsolutePath(fullPath) || hasDotDotSegment(fullPath) || fullPath.back() == '/') return false;
    std::string temp = fullPath + kTempSuffix;
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0) return false;
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        std::function<bool(const std::string&)> hook;
        {
            std::lock_guard<std::mutex> lock(hookMutex());
            hook = beforeRenameHook();
        }
        if (hook && !hook(temp)) ok = false;
    }
    if (ok) ok = ::rename(temp.c_str(), fullPath.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace engine
