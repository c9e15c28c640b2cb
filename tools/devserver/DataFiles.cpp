/*
 * Finds, reads and labels files for serving by path. ResolveDataPath first checks the text of the
 * path segment by segment, then compares real locations on disk, and sets its output only with
 * kFound. ReadWholeFile loads a file in one go and leaves contents alone when it fails;
 * ContentTypeOf goes by the extension without opening the file. None of them keeps state between
 * calls.
 */
#include "DataFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <strings.h>

namespace devserver {

namespace {

// realpath allocates its result when given a null buffer, hence the unique_ptr with free. It fails
// for a path that does not exist.
bool RealPath(const std::string& path, std::string& real) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) {
        return false;
    }
    real = resolved.get();
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of text, not the bad bit of in, so it reads as empty
    // contents and true.
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    contents = text.str();
    return true;
}

DataPathResult ResolveDataPath(const std::string& root, const std::string& urlPath, std::string& file) {
    if (urlPath.find('\0') != std::string::npos || urlPath.find('\\') != std::string::npos) {
        return DataPathResult::kRefused;
    }
    std::string joined = root;
    std::size_t begin = 0;
    // The <= also covers an empty path; after the last segment begin is size + 1, which ends the
    // loop. "a//b/./c" joins as root + "/a/b/c".
    while (begin <= urlPath.size()) {
        std::size_t end = urlPath.find('/', begin);
        if (end == std::string::npos) {
            end = urlPath.size();
        }
        std::string segment = urlPath.substr(begin, end - begin);
        begin = end + 1;
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            return DataPathResult::kRefused;
        }
        joined += "/" + segment;
    }
    std::string realRoot;
    std::string realFile;
    if (!RealPath(root, realRoot)) {
        return DataPathResult::kMissing;
    }
    if (!RealPath(joined, realFile)) {
        return DataPathResult::kMissing;
    }
    if (realFile == realRoot) {
        return DataPathResult::kMissing;
    }
    // The added slash keeps siblings apart: with the root /srv/data, a link to /srv/data2/x does
    // not match "/srv/data/".
    if (realFile.compare(0, realRoot.size() + 1, realRoot + "/") != 0) {
        return DataPathResult::kRefused;
    }
    struct stat info {};
    if (::stat(realFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return DataPathResult::kMissing;
    }
    file = realFile;
    return DataPathResult::kFound;
}

const char* ContentTypeOf(const std::string& path) {
    static const struct {
        const char* extension;
        const char* type;
    } kTypes[] = {
        {".xml", "text/xml; charset=utf-8"},   {".json", "application/json; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"}, {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},  {".js", "application/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".png", "image/png"},
        {".jpg", "image/jpeg"},                {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},                 {".mp3", "audio/mpeg"},
        {".wav", "audio/wav"},                 {".mp4", "video/mp4"},
        {".zip", "application/zip"},
    };
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        for (const auto& entry : kTypes) {
            if (strcasecmp(path.c_str() + dot, entry.extension) == 0) {
                return entry.type;
            }
        }
    }
    return "application/octet-stream";
}

}  // namespace devserver
