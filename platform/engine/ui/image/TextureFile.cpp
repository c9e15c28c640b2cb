#include "engine/ui/image/TextureFile.h"

#include <unordered_map>

#include "engine/platform/FileUtils.h"
#include "engine/ui/image/Image.h"

namespace engine {

namespace {
std::unordered_map<std::string, Size>& cache() {
    static std::unordered_map<std::string, Size> sizes;
    return sizes;
}
}  // namespace

TextureFile TextureFile::load(const std::string& name) {
    TextureFile t;
    t.name = name;
    if (name.empty()) return t;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) return t;
    auto it = cache().find(path);
    if (it == cache().end()) {
        // Decoded once, so that a picture with a good header and a broken body counts as missing.
        Image image;
        if (!image.initWithImageFile(path)) return t;
        it = cache()
                 .emplace(path, Size(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight())))
                 .first;
    }
    t.fullPath = path;
    t.size = it->second;
    return t;
}

void TextureFile::clearCache() { cache().clear(); }

}  // namespace engine
