// Builds a walk map from arbitrary width, height, bytes per pixel and pixels, and asks it about two points.
// Header: flags (1 byte), width and height (2 bytes each), bytes per pixel (1), two points (4 x 4 bytes).
// With flag bit 0 clear the rest are the raw pixels, held in memory of exactly their size so that any read
// past them is caught; with it set, each bit of the rest paints one pixel white or black, which gives the
// search grids with ground to walk on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QuietSpew.h"
#include "stage/Map.h"

namespace {

constexpr std::size_t kHeader = 1 + 2 + 2 + 1 + 16;
constexpr long kMaxPaintedPixels = 1L << 16;

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    const uint8_t flags = data[0];
    const int width = data[1] | (data[2] << 8);
    const int height = data[3] | (data[4] << 8);
    const int bpp = data[5];
    const Point_t from(static_cast<int32_t>(ReadU32(data + 6)), static_cast<int32_t>(ReadU32(data + 10)));
    const Point_t to(static_cast<int32_t>(ReadU32(data + 14)), static_cast<int32_t>(ReadU32(data + 18)));
    const uint8_t* rest = data + kHeader;
    const std::size_t restSize = size - kHeader;

    std::vector<unsigned char> pixels;
    if (flags & 1) {
        const long count = static_cast<long>(width) * height;
        if (bpp < 1 || bpp > 4 || count > kMaxPaintedPixels) {
            return 0;
        }
        pixels.resize(static_cast<std::size_t>(count) * bpp);
        for (long i = 0; i < count; ++i) {
            const std::size_t bit = static_cast<std::size_t>(i);
            const bool white = restSize > 0 && ((rest[(bit / 8) % restSize] >> (bit % 8)) & 1);
            std::memset(&pixels[static_cast<std::size_t>(i) * bpp], white ? 255 : 0, bpp);
        }
    } else {
        pixels.assign(rest, rest + restSize);
    }

    NiPointer<stage::Map> map = new stage::Map;
    map->InitFromPixels(width, height, bpp, pixels.empty() ? nullptr : pixels.data(), pixels.size());
    map->IsWalkable(from.x, from.y);
    map->IsWalkable(to.x, to.y);
    map->PositionUnimpeded(from, to);
    CUtlVector<Point_t> path;
    map->FindPath(from, to, path);
    map->FindPath(to, from, path);
    return 0;
}
