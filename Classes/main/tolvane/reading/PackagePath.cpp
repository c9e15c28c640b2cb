/*
 * Turns a name relative to a package folder into a full path, or into an empty string when the
 * name is refused. The text of the name is checked first, then the real locations on disk are
 * compared, so links are taken into account.
 */
#include "tolvane/reading/PackagePath.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace tolvane {
namespace reading {

namespace {

// The real path of the longest part of path that exists, with the rest appended as it stands.
std::string RealPrefix(const std::string& path) {
    std::string head = path;
    std::string tail;
    while (!head.empty()) {
        char resolved[PATH_MAX];
        // realpath fails for a path that does not exist, so the last segment moves to the tail and
        // the parent is tried. If only /a exists, /a/b/c.png becomes the real path of /a plus
        // /b/c.png.
        if (::realpath(head.c_str(), resolved)) {
            return std::string(resolved) + tail;
        }
        const std::size_t slash = head.find_last_of('/');
        if (slash == std::string::npos) {
            break;
        }
        tail = head.substr(slash) + tail;
        head = head.substr(0, slash);
    }
    return std::string();
}

bool Inside(const std::string& path, const std::string& folder) {
    // The slash after the prefix matters: /data/book2 is not inside /data/book, nor is the folder
    // inside itself.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

std::string PackagePath::Resolve(const std::string& root, const std::string& name) {
    if (root.empty() || name.empty() || name[0] == '/') {
        return std::string();
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    // Runs one step past the end so the last segment is closed as if by a slash. Empty and "."
    // segments are dropped: a//./b gives a and b.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size()) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7f || c == '\\') {
                return std::string();
            }
            if (c != '/') {
                continue;
            }
        }
        const std::string segment = name.substr(start, i - start);
        start = i + 1;
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            return std::string();
        }
        segments.push_back(segment);
    }
    if (segments.empty()) {
        return std::string();
    }
    std::string folder = root;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    std::string joined = folder;
    for (const std::string& segment : segments) {
        joined += "/" + segment;
    }
    // A link inside the package may point anywhere: the real place must stay below the real folder.
    const std::string realFolder = RealPrefix(folder);
    const std::string realFile = RealPrefix(joined);
    if (realFolder.empty() || realFile.empty() || !Inside(realFile, realFolder)) {
        return std::string();
    }
    // The caller gets the joined path, with any links in it unresolved; the real paths serve only
    // for the comparison.
    return joined;
}

}  // namespace reading
}  // namespace tolvane
