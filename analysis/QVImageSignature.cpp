/*
 * Averages the colour of overlapping areas and packs each average into one printable character.
 * signatureWithResolution lays the areas out and digitForArea clips them, so areas reaching past
 * the picture are expected. Both return a result for unsuitable bitmaps too, as digits of '0'.
 */
#include "analysis/QVImageSignature.h"

#include <algorithm>
#include <cstdint>

#include "analysis/BitmapRows.h"
#include "platform/image/BitmapImageRep.h"

namespace {

// An average of 0 to 255 becomes 0 to 3; 200 gives 3. CMYK sums can be negative and count as 0.
int level(int64_t sum, int64_t n) { return sum < 0 ? 0 : int(sum / n / 64); }

}  // namespace

char digitForArea(const BitmapImageRep& bitmap, int x0, int x1, int y0, int y1) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, bitmap.pixelsWide());
    // Lowering the start to the clipped end keeps the extent from going negative when the area
    // lies wholly outside.
    x0 = std::min(x0, x1);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, bitmap.pixelsHigh());
    y0 = std::min(y0, y1);
    // Emptying the area skips the reading loop, so the sums stay 0 and the digit is '0'.
    if (!hasRowLayout(bitmap)) y1 = y0;

    int64_t red = 0, green = 0, blue = 0;
    const bool cmyk = isCMYKBitmap(bitmap);
    uint8_t pixels[rowPiece * 5];
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; x += rowPiece) {
            const int n = std::min(rowPiece, x1 - x);
            if (cmyk) {
                getRowCMYKA(bitmap, pixels, x, y, n);
                for (const uint8_t* p = pixels; p < pixels + 5 * n; p += 5) {
                    // C = 200 with K = 100 adds −45, which darkens the average.
                    red += 255 - p[0] - p[3];
                    green += 255 - p[1] - p[3];
                    blue += 255 - p[2] - p[3];
                }
            } else {
                getRowRGBA(bitmap, pixels, x, y, n);
                for (const uint8_t* p = pixels; p < pixels + 4 * n; p += 4) {
                    red += p[0];
                    green += p[1];
                    blue += p[2];
                }
            }
        }
    }
    // At least 1, so that an empty area does not divide by zero.
    const int64_t n = std::max<int64_t>(1, int64_t(x1 - x0) * (y1 - y0));
    return char(48 + 16 * level(green, n) + 4 * level(red, n) + level(blue, n));
}

std::string signatureWithResolution(const BitmapImageRep& bitmap, int n) {
    std::string signature;
    if (n <= 0) return signature;
    signature.reserve(size_t(n) * size_t(n));
    const double w = bitmap.pixelsWide(), h = bitmap.pixelsHigh();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // With w = 90 and n = 3 the columns are −15 to 45, 15 to 75 and 45 to 105. Clipping
            // leaves the outer areas narrower than the middle one.
            signature += digitForArea(bitmap, int(w * (j - 0.5) / n), int(w * (j + 1.5) / n),
                                      int((i - 0.5) * h / n), int(h * (i + 1.5) / n));
        }
    }
    return signature;
}

std::string imageSignature(const BitmapImageRep& bitmap) {
    return signatureWithResolution(bitmap, 3) + signatureWithResolution(bitmap, 5);
}
