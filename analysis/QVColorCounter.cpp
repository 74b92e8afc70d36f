/*
 * Counts distinct colours by marking each pixel's 24-bit key in a bit set and then counting the
 * set bits. numberOfColors checks the layout, owns the set and picks the builder; the builders
 * only add bits and do not test the layout themselves. Alpha takes no part, so pixels that differ
 * in alpha alone are one colour.
 */
#include "analysis/QVColorCounter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "analysis/BitmapRows.h"
#include "platform/image/BitmapImageRep.h"

namespace {

// Key 13 sets bit 5 of byte 1. A repeated key changes nothing.
inline void addKey(uint8_t* colorMap, uint32_t key) {
    colorMap[key >> 3] |= static_cast<uint8_t>(1u << (key & 7));
}

inline uint32_t keyOf(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

}  // namespace

int numberOfColors(const BitmapImageRep& bitmap) {
    if (!hasRowLayout(bitmap)) return 0;
    // The trailing () zeroes the set, which the builders rely on because they never clear a bit.
    // Allocating 64-bit words keeps the popcount loop aligned. A failed allocation is reported as
    // 0 colours.
    std::unique_ptr<uint64_t[]> words(new (std::nothrow) uint64_t[QVColorMapBytes / 8]());
    if (!words) return 0;
    uint8_t* colorMap = reinterpret_cast<uint8_t*>(words.get());
    if (isCMYKBitmap(bitmap))
        buildCMYKColorMap(bitmap, colorMap);
    else
        buildRGBColorMap(bitmap, colorMap);
    int count = 0;
    for (int i = 0; i < QVColorMapBytes / 8; ++i) count += std::popcount(words[i]);
    return count;
}

void buildRGBColorMap(const BitmapImageRep& bitmap, uint8_t* colorMap) {
    if (!bitmap.isPlanar() && bitmap.bitsPerSample() == 8 && bitmap.samplesPerPixel() >= 3)
        return buildRGB8MeshedColorMap(bitmap, colorMap);
    uint8_t rgba[rowPiece * 4];
    const int w = bitmap.pixelsWide();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
        for (int x = 0; x < w; x += rowPiece) {
            const int n = std::min(rowPiece, w - x);
            getRowRGBA(bitmap, rgba, x, y, n);
            for (const uint8_t* p = rgba; p < rgba + 4 * n; p += 4)
                addKey(colorMap, keyOf(p[0], p[1], p[2]));
        }
    }
}

void buildRGB8MeshedColorMap(const BitmapImageRep& bitmap, uint8_t* colorMap) {
    // The step comes from the bits per pixel, so alpha or filler bytes are skipped: 32 bits give
    // 4.
    const int step = bitmap.bitsPerPixel() / 8;
    const ptrdiff_t rowBytes = ptrdiff_t(bitmap.pixelsWide()) * step;
    const uint8_t* row = bitmap.bitmapData();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y, row += bitmap.bytesPerRow()) {
        for (const uint8_t* p = row; p < row + rowBytes; p += step)
            addKey(colorMap, keyOf(p[0], p[1], p[2]));
    }
}

void buildCMYKColorMap(const BitmapImageRep& bitmap, uint8_t* colorMap) {
    uint8_t cmyka[rowPiece * 5];
    const int w = bitmap.pixelsWide();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
        for (int x = 0; x < w; x += rowPiece) {
            const int n = std::min(rowPiece, w - x);
            getRowCMYKA(bitmap, cmyka, x, y, n);
            for (const uint8_t* p = cmyka; p < cmyka + 5 * n; p += 5) {
                // Without the clamp a negative light would become a huge unsigned value and spill
                // into the other fields of the key. Different inks can share a key: C = M = Y = 50
                // with K = 0 and K = 50 alone both give 205 in each field.
                const int k = p[3];
                addKey(colorMap, keyOf(std::max(0, 255 - p[0] - k), std::max(0, 255 - p[1] - k),
                                       std::max(0, 255 - p[2] - k)));
            }
        }
    }
}
