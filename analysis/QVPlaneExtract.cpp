/*
 * Pulls one sample plane out of a bitmap, either into a grey bitmap or into one of the source's
 * own layout with the other colours cleared. Both forms check the index, allocate the result and
 * then pick a route. Interleaved 8-bit samples without alpha are copied byte by byte, and the grey
 * form does the same for separate planes. Other layouts are read through WorkingFormat in pieces
 * of at most rowPiece pixels, so one stack buffer serves any width.
 */
#include "analysis/QVPlaneExtract.h"

#include <algorithm>
#include <cstddef>

#include "analysis/BitmapRows.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

// The bitmap read in the working format of its colour space: RGBA, or CMYKA for CMYK.
struct WorkingFormat {
    explicit WorkingFormat(const BitmapImageRep& bitmap)
        : cmyk(isCMYKBitmap(bitmap)), bytes(cmyk ? 5 : 4), colors(colorSamples(bitmap)) {}

    // The byte of a working pixel that holds the bitmap's sample plane: a grey bitmap's grey
    // is in red (and green and blue), any sample past the colour ones is the alpha.
    int byteOf(int plane) const { return plane < colors ? plane : bytes - 1; }

    void get(const BitmapImageRep& bitmap, uint8_t* pixels, int x, int y, int n) const {
        cmyk ? getRowCMYKA(bitmap, pixels, x, y, n) : getRowRGBA(bitmap, pixels, x, y, n);
    }
    void put(const BitmapImageRep& bitmap, const uint8_t* pixels, int x, int y, int n) const {
        cmyk ? putRowCMYKA(bitmap, pixels, x, y, n) : putRowRGBA(bitmap, pixels, x, y, n);
    }

    // Must stay ahead of bytes: members are initialised in declaration order, and bytes is chosen
    // from cmyk.
    bool cmyk;
    int bytes;
    int colors;
};

bool isPlaneOf(const BitmapImageRep& bitmap, int plane) {
    return plane >= 0 && plane < bitmap.samplesPerPixel() && hasRowLayout(bitmap);
}

// Decides whether a stored byte can be taken as it is. Bitmaps with alpha go the longer way, since
// the result is to hold straight colour values.
bool isDirect8Bit(const BitmapImageRep& bitmap) {
    return bitmap.bitsPerSample() == 8 && !bitmap.hasAlpha();
}

// Copies sample bytes step apart, starting at first in each row, into the rows of target.
void copySamples(const BitmapImageRep& bitmap, const uint8_t* first, int step, uint8_t* target,
                 int targetStep, int targetBytesPerRow) {
    const int w = bitmap.pixelsWide();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
        // Rows start from their own offsets, so padding at the row ends is skipped on both sides;
        // the cast keeps the product from overflowing int on big bitmaps.
        const uint8_t* p = first + ptrdiff_t(y) * bitmap.bytesPerRow();
        uint8_t* out = target + ptrdiff_t(y) * targetBytesPerRow;
        for (int x = 0; x < w; ++x, p += step, out += targetStep) *out = *p;
    }
}

}  // namespace

std::shared_ptr<BitmapImageRep> extractPlane(const BitmapImageRep& bitmap, int plane) {
    if (!isPlaneOf(bitmap, plane)) return nullptr;
    const int w = bitmap.pixelsWide(), h = bitmap.pixelsHigh();
    auto grey = BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, 8, 1, false, false,
                                                         NSCalibratedWhiteColorSpace, 0, 0);
    if (!grey) return nullptr;
    uint8_t* planes[5];
    bitmap.getBitmapDataPlanes(planes);
    if (isDirect8Bit(bitmap) && bitmap.isPlanar()) {
        copySamples(bitmap, planes[plane], 1, grey->bitmapData(), 1, grey->bytesPerRow());
    } else if (isDirect8Bit(bitmap)) {
        // The step comes from the pixel width, not the sample count: three samples in 32 bits give
        // a step of 4, and the spare byte is passed over.
        copySamples(bitmap, planes[0] + plane, bitmap.bitsPerPixel() / 8, grey->bitmapData(), 1,
                    grey->bytesPerRow());
    } else {
        const WorkingFormat format(bitmap);
        // With one colour sample and an alpha, plane 1 maps to byte 4 - 1 = 3, the alpha of the
        // RGBA pixel.
        const int at = format.byteOf(plane);
        uint8_t pixels[rowPiece * 5];
        for (int y = 0; y < h; ++y) {
            uint8_t* out = grey->bitmapData() + ptrdiff_t(y) * grey->bytesPerRow();
            for (int x = 0; x < w; x += rowPiece) {
                const int n = std::min(rowPiece, w - x);
                format.get(bitmap, pixels, x, y, n);
                for (int i = 0; i < n; ++i) *out++ = pixels[i * format.bytes + at];
            }
        }
    }
    return grey;
}

std::shared_ptr<BitmapImageRep> extractPlane(const BitmapImageRep& bitmap, int plane,
                                             bool keepBitmapType) {
    if (!keepBitmapType) return extractPlane(bitmap, plane);
    if (!isPlaneOf(bitmap, plane)) return nullptr;
    const int w = bitmap.pixelsWide(), h = bitmap.pixelsHigh();
    auto kept = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, w, h, bitmap.bitsPerSample(), bitmap.samplesPerPixel(), bitmap.hasAlpha(),
        bitmap.isPlanar(), bitmap.colorSpaceName(), bitmap.bytesPerRow(), bitmap.bitsPerPixel());
    if (!kept) return nullptr;
    kept->setSize(bitmap.size());

    if (isDirect8Bit(bitmap) && !bitmap.isPlanar()) {  // new rows start zeroed
        const int step = bitmap.bitsPerPixel() / 8;
        // One step and offset suit both bitmaps because kept was made with the source's bits per
        // pixel. Plane 1 of a 24-bit picture writes bytes 1, 4, 7 and so on of each row.
        copySamples(bitmap, bitmap.bitmapData() + plane, step, kept->bitmapData() + plane, step,
                    kept->bytesPerRow());
        return kept;
    }
    const WorkingFormat format(bitmap);
    const int at = format.byteOf(plane);
    const int alpha = format.bytes - 1;
    const bool alphaPlane = at == alpha;
    uint8_t pixels[rowPiece * 5];
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; x += rowPiece) {
            const int n = std::min(rowPiece, w - x);
            format.get(bitmap, pixels, x, y, n);
            for (uint8_t* p = pixels; p < pixels + n * format.bytes; p += format.bytes) {
                if (alphaPlane) {
                    std::fill(p, p + alpha, 0);
                    continue;
                }
                // For plane 1 an RGBA pixel (10, 20, 30, 128) becomes (0, 20, 0, 255). Grey skips
                // the clearing, because its value sits in red, green and blue alike and zeroing
                // two of them would spoil it on the way back.
                if (format.colors > 1)
                    for (int c = 0; c < alpha; ++c)
                        if (c != at) p[c] = 0;
                p[alpha] = 255;
            }
            format.put(*kept, pixels, x, y, n);
        }
    }
    return kept;
}
