#pragma once

#include <string>

namespace testsupport {

// Absolute paths into the source tree, so that tests run from any folder.
inline std::string SourcePath(const std::string& rel) { return std::string(TESSALY_SOURCE_DIR) + "/" + rel; }
inline std::string FixturePath(const std::string& rel) { return std::string(TESSALY_FIXTURE_DIR) + "/" + rel; }

}  // namespace testsupport
