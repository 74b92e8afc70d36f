// The blur against a plain reading of its definition: every line filtered on its own, one pass
// at a time, each output from the values before the pass, beyond the ends the end samples.
#include "engine/CompactBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

void plainPass(std::vector<int>& s, const std::vector<int>& taps) {
    const int m = int(s.size()), reach = int(taps.size()) / 2;
    if (m < reach + 1) return;  // 5 taps change lines of 3 and more, 3 taps lines of 2 and more
    const std::vector<int> before = s;
    int total = 0;
    for (int t : taps) total += t;
    for (int i = 0; i < m; ++i) {
        int sum = 0;
        for (int t = -reach; t <= reach; ++t) sum += taps[t + reach] * before[std::clamp(i + t, 0, m - 1)];
        s[i] = sum / total;
    }
}

// The samples of one channel along a row or a column, filtered and put back.
void plainLine(uint8_t* first, int m, size_t stride, int passes) {
    std::vector<int> s(m);
    for (int i = 0; i < m; ++i) s[i] = first[i * stride];
    for (int k = 0; k < passes / 2; ++k) plainPass(s, {1, 4, 6, 4, 1});
    if (passes % 2) plainPass(s, {1, 2, 1});
    for (int i = 0; i < m; ++i) first[i * stride] = uint8_t(s[i]);
}

void plainBlur(CompactBitmap& store, int passes) {
    if (passes <= 0) return;
    uint8_t* p = store.bitmapData();
    const size_t bpr = store.bytesPerRow();
    for (int y = 0; y < store.pixelsHigh(); ++y)
        for (int c = 0; c < 3; ++c) plainLine(p + y * bpr + c, store.pixelsWide(), 3, passes);
    for (int x = 0; x < store.pixelsWide(); ++x)
        for (int c = 0; c < 3; ++c) plainLine(p + 3 * x + c, store.pixelsHigh(), bpr, passes);
}

std::shared_ptr<CompactBitmap> randomStore(int w, int h, unsigned seed) {
    auto store = CompactBitmap::initWithPixelSize(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < 3 * w; ++i) store->bitmapData()[y * store->bytesPerRow() + i] = uint8_t(random());
    return store;
}

TEST(Blur, EqualsThePlainPassesOnAwkwardSizes) {
    // Thin lines, widths around the fast loops' block of 32 bytes (10, 11 and 21 pixels
    // straddle it), odd widths with padding, and one larger picture.
    const std::pair<int, int> sizes[] = {
        {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 37}, {2, 1}, {2, 2}, {2, 3}, {2, 29}, {3, 1}, {4, 1},
        {37, 1}, {3, 3}, {4, 4}, {5, 2}, {10, 3}, {11, 5}, {21, 4}, {33, 7}, {101, 19}, {257, 63},
    };
    for (auto [w, h] : sizes)
        for (int passes = 0; passes <= 5; ++passes) {
            auto store = randomStore(w, h, unsigned(w * 1000 + h * 10 + passes));
            auto expected = store->copy();
            plainBlur(*expected, passes);
            store->performGaussianBlur(passes);
            const size_t n = size_t(store->bytesPerRow()) * h;
            ASSERT_TRUE(std::equal(store->bitmapData(), store->bitmapData() + n, expected->bitmapData()))
                << w << " x " << h << ", " << passes << " passes";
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
