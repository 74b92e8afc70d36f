#include "platform/image/UprightBitmap.h"

#include <cstdint>
#include <cstring>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ImageMetadata.h"

namespace {

// Where the upright pixel (u, v) comes from in the stored picture of W × H pixels:
// x = (W - 1 if xFromEnd) + ax·u + bx·v, y = (H - 1 if yFromEnd) + ay·u + by·v.
struct Mapping {
    bool swapsSides;
    bool xFromEnd, yFromEnd;
    int ax, bx, ay, by;
};

// By EXIF orientation 1 … 8: as stored, mirrored left to right, turned half round, mirrored
// top to bottom, mirrored about the diagonal, turned a quarter clockwise, mirrored about the
// other diagonal, turned a quarter anticlockwise.
constexpr Mapping mappings[9] = {
    {},
    {false, false, false, 1, 0, 0, 1},
    {false, true, false, -1, 0, 0, 1},
    {false, true, true, -1, 0, 0, -1},
    {false, false, true, 1, 0, 0, -1},
    {true, false, false, 0, 1, 1, 0},
    {true, false, true, 0, 1, -1, 0},
    {true, true, true, 0, -1, -1, 0},
    {true, true, false, 0, -1, 1, 0},
};

// One plane of pixels of pixelBits bits each, from source rows (sourceRow bytes apart, W × H
// pixels) to the upright rows (targetRow bytes apart).
void turnPlane(const uint8_t* source, int sourceRow, int W, int H, uint8_t* target, int targetRow,
               int pixelBits, const Mapping& m) {
    const int wide = m.swapsSides ? H : W, high = m.swapsSides ? W : H;
    const int64_t rowBits = int64_t(sourceRow) * 8;
    const int64_t stepBits = m.ax * int64_t(pixelBits) + m.ay * rowBits;  // per upright column
    for (int v = 0; v < high; ++v) {
        const int64_t x = (m.xFromEnd ? W - 1 : 0) + int64_t(m.bx) * v;
        const int64_t y = (m.yFromEnd ? H - 1 : 0) + int64_t(m.by) * v;
        int64_t bit = y * rowBits + x * pixelBits;
        uint8_t* out = target + size_t(v) * targetRow;
        if (pixelBits % 8 == 0) {
            const size_t bytes = size_t(pixelBits / 8);
            const int64_t step = stepBits / 8;
            const uint8_t* in = source + bit / 8;
            for (int u = 0; u < wide; ++u, in += step, out += bytes) std::memcpy(out, in, bytes);
            continue;
        }
        for (int u = 0; u < wide; ++u, bit += stepBits)
            for (int b = 0; b < pixelBits; ++b) {
                const int64_t from = bit + b, to = int64_t(u) * pixelBits + b;
                const int value = (source[from / 8] >> (7 - from % 8)) & 1;
                out[to / 8] = uint8_t(out[to / 8] | value << (7 - to % 8));
            }
    }
}

}  // namespace

std::shared_ptr<BitmapImageRep> uprightBitmap(std::shared_ptr<BitmapImageRep> bitmap) {
    const std::shared_ptr<const ImageMetadata> metadata = bitmap ? bitmap->metadata() : nullptr;
    if (!metadata || metadata->orientation() == 1 || !bitmap->bitmapData()) return bitmap;
    const Mapping& m = mappings[metadata->orientation()];
    const int W = bitmap->pixelsWide(), H = bitmap->pixelsHigh();
    const int wide = m.swapsSides ? H : W, high = m.swapsSides ? W : H;
    // Rows padded to 8 bytes stay padded, so a store can take the memory over as it is.
    const int pixelBits = bitmap->isPlanar() ? bitmap->bitsPerSample() : bitmap->bitsPerPixel();
    int bytesPerRow = int((int64_t(wide) * pixelBits + 7) / 8);
    if (bitmap->bytesPerRow() % 8 == 0) bytesPerRow = (bytesPerRow + 7) / 8 * 8;
    auto turned = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, wide, high, bitmap->bitsPerSample(), bitmap->samplesPerPixel(), bitmap->hasAlpha(),
        bitmap->isPlanar(), bitmap->colorSpaceName(), bytesPerRow, bitmap->bitsPerPixel());
    if (!turned) return nullptr;
    uint8_t* from[5];
    uint8_t* to[5];
    bitmap->getBitmapDataPlanes(from);
    turned->getBitmapDataPlanes(to);
    for (int p = 0; p < bitmap->numberOfPlanes(); ++p)
        turnPlane(from[p], bitmap->bytesPerRow(), W, H, to[p], bytesPerRow, pixelBits, m);
    const Size size = bitmap->size();
    turned->setSize(m.swapsSides ? Size{size.height, size.width} : size);
    int compression;
    float factor;
    bitmap->getCompression(&compression, &factor);
    turned->setCompression(compression, factor);
    turned->setMetadata(metadata->upright());
    return turned;
}
