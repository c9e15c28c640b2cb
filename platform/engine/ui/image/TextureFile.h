#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

// A picture that a sprite or widget shows: its name as given, where it was found and its size. The stand-in
// draws nothing, so it keeps only the size; a file that does not decode counts as not found.
struct TextureFile {
    std::string name;
    std::string fullPath;  // "" when not found or not a decodable PNG or JPEG
    Size size;

    bool isLoaded() const { return !fullPath.empty(); }

    // Through the search paths; sizes are remembered per full path.
    static TextureFile load(const std::string& name);
    // Forgets the remembered sizes (a test that rewrites a picture).
    static void clearCache();
};

}  // namespace engine
