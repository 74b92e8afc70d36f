// The blur against a plain reading of its definition.
#include "engine/CompactBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/BlurReference.h"
#include "tests/support/ScopedThreadCount.h"

namespace {

TEST(Blur, EqualsThePlainPassesOnAwkwardSizes) {
    // Thin lines, widths around the fast loops' block of 32 bytes (10, 11 and 21 pixels
    // straddle it), odd widths with padding, and one larger picture.
    const std::pair<int, int> sizes[] = {
        {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 37}, {2, 1}, {2, 2}, {2, 3}, {2, 29}, {3, 1}, {4, 1},
        {37, 1}, {3, 3}, {4, 4}, {5, 2}, {10, 3}, {11, 5}, {21, 4}, {33, 7}, {101, 19}, {257, 63},
    };
    // On one thread and in bands of rows and stripes of columns on several.
    for (int threads : {1, 3, 16}) {
        ScopedThreadCount count(threads);
        for (auto [w, h] : sizes)
            for (int passes = 0; passes <= 5; ++passes) {
                auto store = randomStore(w, h, unsigned(w * 1000 + h * 10 + passes));
                auto expected = store->copy();
                plainBlur(*expected, passes);
                store->performGaussianBlur(passes);
                const size_t n = size_t(store->bytesPerRow()) * h;
                ASSERT_TRUE(std::equal(store->bitmapData(), store->bitmapData() + n, expected->bitmapData()))
                    << w << " x " << h << ", " << passes << " passes, " << threads << " threads";
            }
    }
}

TEST(Blur, ExtremeValuesDoNotOverflow) {
    // All 255 stays 255: the widest sums fit.
    auto white = CompactBitmap::initWithPixelSize(40, 9);
    for (int y = 0; y < 9; ++y) std::fill_n(white->bitmapData() + y * white->bytesPerRow(), 120, uint8_t(255));
    auto expected = white->copy();
    white->performGaussianBlur(5);
    EXPECT_TRUE(std::equal(white->bitmapData(), white->bitmapData() + 9 * white->bytesPerRow(), expected->bitmapData()));
}

}  // namespace
