#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A decoded PNG or JPEG picture with its pixels, 8 bits per channel, rows from the top. Grey pictures come
// out as RGB and grey with alpha as RGBA, so callers only meet 24 or 32 bits per pixel; palette PNGs are
// expanded by the decoder. Anything else (another format, a truncated or corrupt file, a picture larger
// than kMaxSide on a side or kMaxPixels in all) fails to load with a warning and leaves the image empty, so a
// downloaded picture cannot make the app allocate without bound.
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg };

    static constexpr int kMaxSide = 16384;
    static constexpr long kMaxPixels = 32L * 1024 * 1024;

    Image();
    ~Image() override;

    // Through the search paths (or an absolute path).
    bool initWithImageFile(const std::string& filename);
    bool initWithImageData(const unsigned char* data, std::size_t size);

    bool isValid() const { return _width > 0; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    int getBitPerPixel() const { return _channels * 8; }
    bool hasAlpha() const { return _channels == 4; }
    Format getFileType() const { return _format; }
    const unsigned char* getData() const { return _pixels.data(); }
    std::size_t getDataLen() const { return _pixels.size(); }

    // Channels of the pixel at (x, y), y counted from the top; alpha is 255 for RGB images. False outside.
    bool getPixel(int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b, std::uint8_t* a) const;

    // Width and height from the file's header without decoding it; false when it is no PNG or JPEG.
    static bool readSize(const std::string& filename, int* width, int* height);
    static bool readSize(const unsigned char* data, std::size_t size, int* width, int* height);
    static Format detectFormat(const unsigned char* data, std::size_t size);

private:
    void clear();

    int _width = 0;
    int _height = 0;
    int _channels = 0;
    Format _format = Format::Unknown;
    std::vector<unsigned char> _pixels;
};

}  // namespace engine
