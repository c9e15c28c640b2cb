#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "stage/Map.h"

namespace stagetest {

// A map picture drawn as ASCII art, one character a 10 x 10 cell: '#' paints the cell's inside black (its
// border lines stay white, so the neighbours' corner samples see white), anything else leaves it white.
// `extra` pixels to the right and below belong to no cell; at 0 the last column's and row's corner samples
// fall outside the picture.
struct Picture {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 3;
    std::vector<unsigned char> pixels;

    void Set(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * bytesPerPixel];
        if (bytesPerPixel == 1) {
            p[0] = r;
            return;
        }
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    void Black(int x, int y) { Set(x, y, 0, 0, 0); }

    bool Load(stage::Map& map) const {
        return map.InitFromPixels(width, height, bytesPerPixel, pixels.data(), pixels.size());
    }
};

// A white picture; with four bytes a pixel the alpha is 0 (it is not consulted).
inline Picture WhitePicture(int width, int height, int bytesPerPixel = 3) {
    Picture pic;
    pic.width = width;
    pic.height = height;
    pic.bytesPerPixel = bytesPerPixel;
    pic.pixels.assign(static_cast<std::size_t>(width) * height * bytesPerPixel, 255);
    if (bytesPerPixel == 4) {
        for (std::size_t i = 3; i < pic.pixels.size(); i += 4) pic.pixels[i] = 0;
    }
    return pic;
}

inline Picture FromArt(const std::vector<std::string>& art, int bytesPerPixel = 3, int extra = 1) {
    const int rows = static_cast<int>(art.size());
    const int cols = rows > 0 ? static_cast<int>(art[0].size()) : 0;
    Picture pic = WhitePicture(cols * 10 + extra, rows * 10 + extra, bytesPerPixel);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (art[r][c] != '#')
                continue;
            for (int y = 10 * r + 1; y < 10 * r + 10; ++y) {
                for (int x = 10 * c + 1; x < 10 * c + 10; ++x) pic.Black(x, y);
            }
        }
    }
    return pic;
}

// The walkable flags of a built map, drawn back as art.
inline std::vector<std::string> ArtOf(const stage::Map& map) {
    std::vector<std::string> art;
    for (int r = 0; r < map.GetRowCount(); ++r) {
        std::string row;
        for (int c = 0; c < map.GetColumnCount(); ++c) row += map.GetNode(c, r)->walkable ? '.' : '#';
        art.push_back(row);
    }
    return art;
}

}  // namespace stagetest
