#pragma once

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace uitest {

// A w x h picture with `channels` channels where pixel (x, y) is (x*40, y*40, 200[, alpha 100]); grey
// pictures hold x*40 (and alpha 100).
inline std::vector<unsigned char> gradient(int w, int h, int channels) {
    std::vector<unsigned char> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char v[4] = {static_cast<unsigned char>(x * 40), static_cast<unsigned char>(y * 40), 200,
                                        100};
            if (channels == 1 || channels == 2) {
                px.push_back(v[0]);
                if (channels == 2) px.push_back(100);
            } else {
                px.insert(px.end(), v, v + channels);
            }
        }
    }
    return px;
}

inline void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

// The gradient as PNG file bytes.
inline std::vector<unsigned char> gradientPng(int w, int h, int channels) {
    std::vector<unsigned char> out;
    const std::vector<unsigned char> px = gradient(w, h, channels);
    stbi_write_png_to_func(appendBytes, &out, w, h, channels, px.data(), w * channels);
    return out;
}

}  // namespace uitest
