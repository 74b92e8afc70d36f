/*
 * Adapts the plane-level row functions to a whole bitmap: each wrapper fetches the plane pointers
 * and hands them on with the bitmap's row bytes, sample depth, colour space and layout.
 * hasRowLayout decides from the colour space and sample count whether a bitmap can be read this
 * way at all. The wrappers repeat neither that test nor any clipping, so both are the caller's
 * job.
 */
#include "analysis/BitmapRows.h"

#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"

namespace {

// Plane pointers for the length of one call. They point into the bitmap's own storage, so a Planes
// must not outlive the bitmap. Five slots are enough for C, M, Y, K and alpha.
struct Planes {
    explicit Planes(const BitmapImageRep& bitmap) { bitmap.getBitmapDataPlanes(p); }
    uint8_t* p[5];
};

}  // namespace

int colorSamples(const BitmapImageRep& bitmap) {
    switch (QVColorSpaceFromNamedSpace(bitmap.colorSpaceName())) {
    case QVWhiteColorSpace:
    case QVBlackColorSpace:
        return 1;
    case QVCalibratedRGBColorSpace:
    case QVDeviceRGBColorSpace:
        return 3;
    case QVCMYKColorSpace:
        return 4;
    default:
        return 0;
    }
}

bool hasRowLayout(const BitmapImageRep& bitmap) {
    const int colors = colorSamples(bitmap);
    // RGB with alpha needs 3 + 1 = 4 samples; extra samples are accepted. Without the colors > 0
    // test an unknown space would pass with a single sample.
    return colors > 0 && bitmap.samplesPerPixel() >= colors + (bitmap.hasAlpha() ? 1 : 0);
}

bool isCMYKBitmap(const BitmapImageRep& bitmap) {
    return QVColorSpaceFromNamedSpace(bitmap.colorSpaceName()) == QVCMYKColorSpace;
}

void getRowRGBA(const BitmapImageRep& bitmap, uint8_t* rgba, int x, int y, int width) {
    const Planes planes(bitmap);
    QVGetRowRGBA(planes.p, rgba, x, y, width, bitmap.bytesPerRow(), bitmap.bitsPerSample(),
                 bitmap.samplesPerPixel(), bitmap.colorSpaceName(), bitmap.isPlanar(),
                 bitmap.hasAlpha());
}

void getRowCMYKA(const BitmapImageRep& bitmap, uint8_t* cmyka, int x, int y, int width) {
    const Planes planes(bitmap);
    QVGetRowCMYKA(planes.p, cmyka, x, y, width, bitmap.bytesPerRow(), bitmap.bitsPerSample(),
                  bitmap.samplesPerPixel(), bitmap.colorSpaceName(), bitmap.isPlanar(),
                  bitmap.hasAlpha());
}

// The bitmap is const here although its pixels change, because the writes go through the plane
// pointers.
void putRowRGBA(const BitmapImageRep& bitmap, const uint8_t* rgba, int x, int y, int width) {
    const Planes planes(bitmap);
    QVPutRowRGBA(planes.p, rgba, x, y, width, bitmap.bytesPerRow(), bitmap.bitsPerSample(),
                 bitmap.samplesPerPixel(), bitmap.colorSpaceName(), bitmap.isPlanar(),
                 bitmap.hasAlpha());
}

void putRowCMYKA(const BitmapImageRep& bitmap, const uint8_t* cmyka, int x, int y, int width) {
    const Planes planes(bitmap);
    QVPutRowCMYKA(planes.p, cmyka, x, y, width, bitmap.bytesPerRow(), bitmap.bitsPerSample(),
                  bitmap.samplesPerPixel(), bitmap.colorSpaceName(), bitmap.isPlanar());
}

void blitRow(const BitmapImageRep& bitmap, int sourceX, int sourceY, int width, int x, int y) {
    const Planes planes(bitmap);
    QVBlitRow(planes.p, bitmap.bytesPerRow(), sourceX, sourceY, width, planes.p,
              bitmap.bytesPerRow(), x, y, bitmap.bitsPerSample(), bitmap.samplesPerPixel(),
              bitmap.isPlanar());
}
