/*
 * Builds test bitmaps in a requested layout and moves pixels between them and plain byte vectors.
 * Filling and reading go row by row through the analysis row functions, so a test handles 4 bytes
 * per pixel, or 5 for CMYK, whatever the depth or planar arrangement of the bitmap. A separate
 * generator supplies repeatable RGBA input for the same calls.
 */
#include "tests/analysis/AnalysisTestSupport.h"

#include "analysis/BitmapRows.h"
#include "platform/image/BitmapImageRep.h"

std::shared_ptr<BitmapImageRep> makeBitmap(const Layout& l, int w, int h) {
    return BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, l.bitsPerSample,
                                                    l.samplesPerPixel, l.hasAlpha, l.isPlanar,
                                                    *l.colorSpaceName, 0, 0);
}

// The vector must hold at least width × height × 4 bytes, or × 5 for CMYK, because its size is not
// checked.
void fillPixels(BitmapImageRep& bitmap, const std::vector<uint8_t>& pixels) {
    const int bytes = isCMYKBitmap(bitmap) ? 5 : 4, w = bitmap.pixelsWide();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
        const uint8_t* row = pixels.data() + size_t(y) * w * bytes;
        if (bytes == 5)
            putRowCMYKA(bitmap, row, 0, y, w);
        else
            putRowRGBA(bitmap, row, 0, y, w);
    }
}

std::vector<uint8_t> readPixels(const BitmapImageRep& bitmap) {
    const int bytes = isCMYKBitmap(bitmap) ? 5 : 4, w = bitmap.pixelsWide();
    std::vector<uint8_t> pixels(size_t(w) * bitmap.pixelsHigh() * bytes);
    for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
        uint8_t* row = pixels.data() + size_t(y) * w * bytes;
        if (bytes == 5)
            getRowCMYKA(bitmap, row, 0, y, w);
        else
            getRowRGBA(bitmap, row, 0, y, w);
    }
    return pixels;
}

std::shared_ptr<BitmapImageRep> bitmapWithPixels(const Layout& layout, int w, int h,
                                                 const std::vector<uint8_t>& pixels) {
    auto bitmap = makeBitmap(layout, w, h);
    // A layout the platform refuses comes back as null and is not filled.
    if (bitmap) fillPixels(*bitmap, pixels);
    return bitmap;
}

std::vector<uint8_t> patternRGBA(int w, int h, unsigned seed) {
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    // Unsigned arithmetic wraps, so a seed gives the same sequence on every run.
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        state = state * 1664525u + 1013904223u;
        // 256 colours, so that many repeat, all exact in 4 bits per sample; blue reaches the
        // key's top bits.
        pixels[i] = uint8_t(((state >> 24) & 3) * 85);
        pixels[i + 1] = uint8_t(((state >> 16) & 3) * 85);
        pixels[i + 2] = uint8_t(((state >> 8) & 15) * 17);
        pixels[i + 3] = 255;
    }
    return pixels;
}
