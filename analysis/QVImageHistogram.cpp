/*
 * Counts sample values per channel, with two direct paths for 8-bit data and a general one that
 * converts row pieces first. The direct paths read the bitmap's bytes without conversion and must
 * add the opaque alpha counts themselves. Every path adds to counts that imageHistogram has
 * cleared beforehand.
 */
#include "analysis/QVImageHistogram.h"

#include <algorithm>
#include <cstddef>

#include "analysis/BitmapRows.h"
#include "platform/image/BitmapImageRep.h"

namespace {

// One 8-bit plane into one channel.
void countPlane(const uint8_t* row, const BitmapImageRep& bitmap, uint64_t* channel) {
    // The inner loop stops at the width, not the row bytes, so padding is not counted.
    const int w = bitmap.pixelsWide();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y, row += bitmap.bytesPerRow())
        for (const uint8_t* p = row; p < row + w; ++p) ++channel[*p];
}

// The three samples of each 8-bit meshed pixel into channels 0, 1 and 2.
void countMeshedRGB(const BitmapImageRep& bitmap, uint64_t* histogram) {
    uint64_t* red = histogram;
    uint64_t* green = histogram + 256;
    uint64_t* blue = histogram + 512;
    const int step = bitmap.bitsPerPixel() / 8;
    const ptrdiff_t rowBytes = ptrdiff_t(bitmap.pixelsWide()) * step;
    const uint8_t* row = bitmap.bitmapData();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y, row += bitmap.bytesPerRow()) {
        for (const uint8_t* p = row; p < row + rowBytes; p += step) {
            ++red[p[0]];
            ++green[p[1]];
            ++blue[p[2]];
        }
    }
}

// BytesPerPixel must match what read writes: 4 for getRowRGBA, 5 for getRowCMYKA. With 4, the
// fifth channel stays zero.
template <int BytesPerPixel, class Read>
void countRows(const BitmapImageRep& bitmap, uint64_t* histogram, Read read) {
    uint8_t pixels[rowPiece * BytesPerPixel];
    const int w = bitmap.pixelsWide();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
        for (int x = 0; x < w; x += rowPiece) {
            const int n = std::min(rowPiece, w - x);
            read(bitmap, pixels, x, y, n);
            for (const uint8_t* p = pixels; p < pixels + BytesPerPixel * n; p += BytesPerPixel)
                for (int c = 0; c < BytesPerPixel; ++c) ++histogram[c * 256 + p[c]];
        }
    }
}

}  // namespace

void imageHistogram(const BitmapImageRep& bitmap, uint64_t* histogram) {
    // Clearing comes before the layout test so that a rejected bitmap still yields zeros rather
    // than stale counts.
    std::fill(histogram, histogram + QVHistogramCounts, 0);
    if (!hasRowLayout(bitmap)) return;
    const uint64_t pixels = uint64_t(bitmap.pixelsWide()) * uint64_t(bitmap.pixelsHigh());
    const int samples = bitmap.samplesPerPixel();

    // Planes map straight onto channels only from three samples up; a grey plane has to go through
    // getRowRGBA to reach red, green and blue.
    if (bitmap.bitsPerSample() == 8 && bitmap.isPlanar() && samples > 2) {
        uint8_t* planes[5];
        bitmap.getBitmapDataPlanes(planes);
        for (int s = 0; s < samples; ++s) countPlane(planes[s], bitmap, histogram + s * 256);
        // The alpha channel follows the colour planes: index 3 × 256 + 255 = 1023 for RGB, 4 × 256
        // + 255 = 1279 for CMYK.
        if (!bitmap.hasAlpha() && samples < QVHistogramChannels)
            histogram[samples * 256 + 255] += pixels;
        return;
    }
    if (bitmap.bitsPerSample() == 8 && !bitmap.isPlanar() && samples == 3 && !bitmap.hasAlpha()) {
        countMeshedRGB(bitmap, histogram);
        histogram[3 * 256 + 255] += pixels;
        return;
    }
    if (isCMYKBitmap(bitmap))
        countRows<5>(bitmap, histogram, getRowCMYKA);
    else
        countRows<4>(bitmap, histogram, getRowRGBA);
}
