#pragma once

// Pictures for the blur tests: random samples, and the blur as its definition reads — every
// line of each channel filtered on its own, one pass at a time, each output from the values
// before the pass and rounded down, beyond the ends the end samples.
#include "engine/CompactBitmap.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

// A picture of the given size with random samples and zero padding, the same for a seed.
inline std::shared_ptr<CompactBitmap> randomStore(int w, int h, unsigned seed = 1) {
    auto store = CompactBitmap::initWithPixelSize(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < 3 * w; ++i) store->bitmapData()[y * store->bytesPerRow() + i] = uint8_t(random());
    return store;
}

inline void plainPass(std::vector<int>& s, const std::vector<int>& taps) {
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
inline void plainLine(uint8_t* first, int m, size_t stride, int passes) {
    std::vector<int> s(m);
    for (int i = 0; i < m; ++i) s[i] = first[i * stride];
    for (int k = 0; k < passes / 2; ++k) plainPass(s, {1, 4, 6, 4, 1});
    if (passes % 2) plainPass(s, {1, 2, 1});
    for (int i = 0; i < m; ++i) first[i * stride] = uint8_t(s[i]);
}

// The rows first, then the columns; no passes (or fewer) leave the picture as it is.
inline void plainBlur(CompactBitmap& store, int passes) {
    if (passes <= 0) return;
    uint8_t* p = store.bitmapData();
    const size_t bpr = store.bytesPerRow();
    for (int y = 0; y < store.pixelsHigh(); ++y)
        for (int c = 0; c < 3; ++c) plainLine(p + y * bpr + c, store.pixelsWide(), 3, passes);
    for (int x = 0; x < store.pixelsWide(); ++x)
        for (int c = 0; c < 3; ++c) plainLine(p + 3 * x + c, store.pixelsHigh(), bpr, passes);
}
