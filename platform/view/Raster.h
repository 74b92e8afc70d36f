#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture ready for compositing: 8-bit RGBA with premultiplied alpha, rows top first, no
// padding. The image layer hands its pictures to drawing in this form.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    Raster() = default;
    // A transparent raster; sizes below 0 count as 0.
    Raster(int w, int h)
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

    uint8_t* pixelAt(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* pixelAt(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};
