/*
 * Sorts strings into text, picture and sound, and builds media URLs that stay on the picture
 * server. KindOf demands the root as a prefix before it looks at extensions. JoinMediaUrl compares
 * the origin before and after joining and writes its result only once every check has passed.
 */
#include "examine/ExamineMedia.h"

#include "util/AppSettings.h"

namespace examine {

namespace {

// "scheme://authority" of a URL, or "" when it has no "://".
std::string Origin(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) {
        return std::string();
    }
    const size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end == std::string::npos ? url.size() : end);
}

// Dots also count when percent-encoded, as a server decodes them.
bool HasDotDotSegment(const std::string& url) {
    std::string path;
    for (size_t i = 0; i < url.size(); ++i) {
        // "/a/%2E./b" is unfolded to "/a/../b" here, so the segment comparison below sees the
        // dots.
        if (url[i] == '%' && i + 2 < url.size() && url[i + 1] == '2' && (url[i + 2] == 'e' || url[i + 2] == 'E')) {
            path += '.';
            i += 2;
        } else {
            path += url[i];
        }
    }
    // Query and fragment count too: nothing a set names needs ".." anywhere.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/?#", start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (path.compare(start, end - start, "..") == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string PictureRoot() { return AppSettings::Get(AppSettings::kPictureServerRoot); }

MediaKind KindOf(const std::string& value, const std::string& root) {
    // An empty root would be a prefix of every value, so it has to be ruled out first.
    if (root.empty() || value.compare(0, root.size(), root) != 0) {
        return MediaKind::kText;
    }
    // The extension may stand anywhere, so "a.png?v=2" below the root is still a picture.
    if (value.find(".png") != std::string::npos || value.find(".jpg") != std::string::npos) {
        return MediaKind::kPicture;
    }
    if (value.find(".mp3") != std::string::npos) {
        return MediaKind::kSound;
    }
    return MediaKind::kText;
}

MediaKind KindOf(const std::string& value) { return KindOf(value, PictureRoot()); }

bool JoinMediaUrl(const std::string& root, const std::string& path, std::string& url) {
    const std::string origin = Origin(root);
    if (origin.empty()) {
        return false;
    }
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f || c == '\\') {
            return false;
        }
    }
    const std::string joined = root + path;
    if (Origin(joined) != origin) {
        return false;
    }
    // The origin is cut off first, as the "//" of its scheme would fail every URL.
    const std::string rest = joined.substr(origin.size());
    if (rest.find("//") != std::string::npos || HasDotDotSegment(rest)) {
        return false;
    }
    url = joined;
    return true;
}

}  // namespace examine
