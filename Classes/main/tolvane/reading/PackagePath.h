#pragma once

#include <string>

namespace tolvane {
namespace reading {

// The one rule for a file name that a picture-book package names (config.json and its activity lists): the
// file below the package folder, or "" when the name could reach anything else.
class PackagePath {
public:
    // root + "/" + name with "." segments and doubled separators dropped; "" for an empty or absolute
    // name, one with a "\", a NUL or another control byte, a ".." segment, or one whose real path (links
    // followed, as far as it exists) lies outside root.
    static std::string Resolve(const std::string& root, const std::string& name);
};

}  // namespace reading
}  // namespace tolvane
