#pragma once

// The camera-sized picture every benchmark works on: 6000 × 4000 pixels of soft diagonal
// gradients with a little noise, built once per program.
#include <memory>
#include <random>

#include "engine/CompactBitmap.h"

inline const std::shared_ptr<CompactBitmap>& photo() {
    static const std::shared_ptr<CompactBitmap> store = [] {
        auto s = CompactBitmap::initWithPixelSize(6000, 4000);
        std::mt19937 random(3);
        for (int y = 0; y < 4000; ++y)
            for (int i = 0; i < 3 * 6000; ++i)
                s->bitmapData()[size_t(y) * s->bytesPerRow() + i] = uint8_t(i / 7 + y / 5 + (random() & 15));
        return s;
    }();
    return store;
}
