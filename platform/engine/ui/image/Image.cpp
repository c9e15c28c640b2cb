#include "engine/ui/image/Image.h"

#include <climits>
#include <cstring>

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace engine {

Image::Image() = default;
Image::~Image() = default;

void Image::clear() {
    _width = _height = _channels = 0;
    _format = Format::Unknown;
    _pixels.clear();
}

Image::Format Image::detectFormat(const unsigned char* data, std::size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

bool Image::initWithImageFile(const std::string& filename) {
    clear();
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (path.empty()) {
        Warning("Image: no file \"%s\"\n", filename.c_str());
        return false;
    }
    const std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (!initWithImageData(bytes.data(), bytes.size())) {
        Warning("Image: cannot decode \"%s\"\n", filename.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size) {
    clear();
    const Format format = detectFormat(data, size);
    if (format == Format::Unknown || size > static_cast<std::size_t>(INT_MAX)) return false;
    const int len = static_cast<int>(size);

    int w = 0, h = 0, fileChannels = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &fileChannels)) return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<long>(w) * h > kMaxPixels) return false;
    // Grey becomes RGB, grey with alpha RGBA; colour pictures keep their alpha channel or its absence.
    const int wanted = (fileChannels == 2 || fileChannels == 4) ? 4 : 3;

    int dw = 0, dh = 0, dc = 0;
    unsigned char* pixels = stbi_load_from_memory(data, len, &dw, &dh, &dc, wanted);
    if (!pixels) return false;
    _pixels.assign(pixels, pixels + static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * wanted);
    stbi_image_free(pixels);
    _width = dw;
    _height = dh;
    _channels = wanted;
    _format = format;
    return true;
}

bool Image::getPixel(int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b, std::uint8_t* a) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return false;
    const std::size_t at = (static_cast<std::size_t>(y) * _width + x) * _channels;
    if (r) *r = _pixels[at];
    if (g) *g = _pixels[at + 1];
    if (b) *b = _pixels[at + 2];
    if (a) *a = _channels == 4 ? _pixels[at + 3] : 255;
    return true;
}

bool Image::readSize(const unsigned char* data, std::size_t size, int* width, int* height) {
    if (detectFormat(data, size) == Format::Unknown || size > static_cast<std::size_t>(INT_MAX)) return false;
    int w = 0, h = 0, c = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &c) || w <= 0 || h <= 0) return false;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

bool Image::readSize(const std::string& filename, int* width, int* height) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (path.empty()) return false;
    const std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    return readSize(bytes.data(), bytes.size(), width, height);
}

}  // namespace engine
