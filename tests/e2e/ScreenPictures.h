#pragma once

// Pictures the end-to-end tests show and look for on the screen.
#include <memory>
#include <optional>

#include "Screenshot.h"
#include "engine/CompactBitmap.h"

// A picture whose every 8 × 8 block differs from its neighbours, so that any part of it is
// found in a screenshot at one place only.
inline std::shared_ptr<CompactBitmap> pattern(int width, int height, int seed) {
    auto picture = CompactBitmap::initWithPixelSize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture->bitmapData() + y * picture->bytesPerRow();
        for (int x = 0; x < width; ++x) {
            const int block = (y / 8) * 97 + (x / 8) * 31 + seed;
            row[3 * x] = uint8_t(40 + (block * 37 + x) % 180);
            row[3 * x + 1] = uint8_t(30 + (block * 53 + y) % 190);
            row[3 * x + 2] = uint8_t(20 + (block * 71 + x + y) % 200);
        }
    }
    return picture;
}

// The middle of the widest run of white pixels along a row: the text field of a box.
inline std::optional<Location> whiteField(const Screenshot& panel) {
    std::optional<Location> best;
    int widest = 19;
    for (int y = 0; y < panel.height; ++y) {
        const uint8_t* row = panel.row(y);
        for (int x = 0, run = 0; x <= panel.width; ++x) {
            const bool white = x < panel.width && row[3 * x] == 255 && row[3 * x + 1] == 255 && row[3 * x + 2] == 255;
            if (white) {
                ++run;
                continue;
            }
            if (run > widest) widest = run, best = Location{x - run / 2, y};
            run = 0;
        }
    }
    return best;
}
