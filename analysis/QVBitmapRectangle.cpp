/*
 * Fills rectangles in any sample layout by writing a single converted pixel and then copying it
 * with blitRow, first along the top row and then down. The colour is thus converted only once, and
 * the copies need no knowledge of the colour space.
 */
#include "analysis/QVBitmapRectangle.h"

#include <algorithm>
#include <cstdint>

#include "analysis/BitmapRows.h"
#include "analysis/QVPixelColor.h"
#include "platform/image/BitmapImageRep.h"

void clearWithColor(BitmapImageRep& bitmap, const Color& color) {
    clearRectangle(bitmap, 0, 0, bitmap.pixelsWide(), bitmap.pixelsHigh(), color);
}

void clearRectangle(BitmapImageRep& bitmap, int x, int y, int width, int height,
                    const Color& color) {
    if (!hasRowLayout(bitmap)) return;
    // Rows are stored from the top but y counts from the bottom: in a bitmap 100 high, y = 10 and
    // height = 20 give top row 70.
    const int64_t bitmapWide = bitmap.pixelsWide(), bitmapHigh = bitmap.pixelsHigh();
    // In 64 bits, so that no clipping sum of outside arguments can overflow.
    int64_t left = x, top = bitmapHigh - y - int64_t(height), w = width, h = height;
    if (left < 0) w += left, left = 0;
    if (top < 0) h += top, top = 0;
    if (left + w > bitmapWide) w = bitmapWide - left;
    if (top + h > bitmapHigh) h = bitmapHigh - top;
    if (w <= 0 || h <= 0) return;

    const int x0 = int(left), t = int(top);
    if (isCMYKBitmap(bitmap)) {
        uint8_t cmyka[5];
        QVCMYKAPixelFromColor(color, cmyka);
        putRowCMYKA(bitmap, cmyka, x0, t, 1);
    } else {
        uint8_t rgba[4];
        QVRGBAPixelFromColor(color, rgba);
        putRowRGBA(bitmap, rgba, x0, t, 1);
    }
    // Widen the first row by doubling what is filled, then copy it down.
    for (int filled = 1; filled < w;) {
        // The source never overlaps its target, as more is at most filled. A width of 10 grows 1,
        // 2, 4, 8, 10.
        const int more = int(std::min<int64_t>(filled, w - filled));
        blitRow(bitmap, x0, t, more, x0 + filled, t);
        filled += more;
    }
    for (int row = t + 1; row < t + h; ++row) blitRow(bitmap, x0, t, int(w), x0, row);
}
