#pragma once

#include <string>

// Which strings of a question set name media. A value is media only when it lies below the picture server's
// root (the loader made it from an "s" or "pic" attribute): a text such as "file.png" stays a text, for the
// loader, the boards, the frame and the review alike.
namespace examine {

enum class MediaKind { kText, kPicture, kSound };

// The picture server's root in force (the setting, no trailing "/").
std::string PictureRoot();

// Below `root` and holding ".png" or ".jpg" (a picture), else ".mp3" (a sound), else a text.
MediaKind KindOf(const std::string& value, const std::string& root);
// The same against the picture root in force.
MediaKind KindOf(const std::string& value);
inline bool IsMedia(const std::string& value) { return KindOf(value) != MediaKind::kText; }
inline bool IsPicture(const std::string& value) { return KindOf(value) == MediaKind::kPicture; }
inline bool IsSound(const std::string& value) { return KindOf(value) == MediaKind::kSound; }

// root + path, only when the result keeps the root's scheme, host and port and the path holds no ".."
// segment, "//", backslash or control byte: a set cannot send a download elsewhere. False leaves url alone.
bool JoinMediaUrl(const std::string& root, const std::string& path, std::string& url);

}  // namespace examine
