#pragma once

#include <string>

namespace devserver {

// Reads a whole file; false with error set when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error);

enum class DataPathResult {
    kFound,    // file is a regular file below the root
    kMissing,  // nothing to serve there
    kRefused,  // the path would leave the root
};

// Maps a decoded URL path onto a file below root. Paths with ".." segments, NUL bytes or backslashes are
// refused, and so is any path whose real location (links followed) is outside the root.
DataPathResult ResolveDataPath(const std::string& root, const std::string& urlPath, std::string& file);

// The Content-Type of a served file, by its extension.
const char* ContentTypeOf(const std::string& path);

}  // namespace devserver
