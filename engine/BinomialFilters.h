#pragma once

// The binomial filters of the pixel store's blur, shared by the whole-picture blur and the
// blur made band by band during a commit, so that both give the same values.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace binomial {

// The two binomial filters, over the values from before the pass.
inline uint8_t tap3(unsigned a, unsigned b, unsigned c) { return static_cast<uint8_t>((a + 2 * b + c) >> 2); }
inline uint8_t tap5(unsigned a, unsigned b, unsigned c, unsigned d, unsigned e) {
    return static_cast<uint8_t>((a + 4 * b + 6 * c + 4 * d + e) >> 4);
}

// out[i] = the filter of the inputs' samples i, for i < n. The work goes in blocks of a fixed
// length so that the compiler turns each block into a few vector operations; out never
// overlaps an input.
inline constexpr size_t block = 32;

inline void filter3(uint8_t* __restrict out, const uint8_t* a, const uint8_t* b, const uint8_t* c, size_t n) {
    size_t i = 0;
    for (; i + block <= n; i += block)
        for (size_t k = i; k < i + block; ++k) out[k] = tap3(a[k], b[k], c[k]);
    for (; i < n; ++i) out[i] = tap3(a[i], b[i], c[i]);
}

inline void filter5(uint8_t* __restrict out, const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d,
             const uint8_t* e, size_t n) {
    size_t i = 0;
    for (; i + block <= n; i += block)
        for (size_t k = i; k < i + block; ++k) out[k] = tap5(a[k], b[k], c[k], d[k], e[k]);
    for (; i < n; ++i) out[i] = tap5(a[i], b[i], c[i], d[i], e[i]);
}

// extended := the row of w pixels with `reach` copies of its end pixels on either side.
inline void extendRow(uint8_t* extended, const uint8_t* row, int w, int reach) {
    const size_t n = 3 * static_cast<size_t>(w);
    for (int k = 0; k < reach; ++k) {
        std::copy_n(row, 3, extended + 3 * k);
        std::copy_n(row + n - 3, 3, extended + 3 * reach + n + 3 * k);
    }
    std::copy_n(row, n, extended + 3 * reach);
}

// The passes along one row of w pixels (channels interleaved), each reading the row from
// before the pass out of extended (3w + 12 bytes), where the neighbours of a sample lie 3 bytes
// apart and the end pixels stand beyond the ends.
inline void blurRow(uint8_t* row, int w, int passes, uint8_t* extended) {
    const size_t n = 3 * static_cast<size_t>(w);
    for (int k = 0; k < passes / 2 && w >= 3; ++k) {
        extendRow(extended, row, w, 2);
        filter5(row, extended, extended + 3, extended + 6, extended + 9, extended + 12, n);
    }
    if (passes % 2 && w >= 2) {
        extendRow(extended, row, w, 1);
        filter3(row, extended, extended + 3, extended + 6, n);
    }
}

}  // namespace binomial
