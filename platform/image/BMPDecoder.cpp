// Windows and OS/2 bitmaps: 1, 4 and 8 bits with a colour table (also run-length coded), 16, 24
// and 32 bits with or without bit fields.
#include <algorithm>
#include <cstring>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/DecoderMessages.h"
#include "platform/image/Decoders.h"

namespace {

// Put together byte by byte, so the result is little-endian on any host and p needs no alignment:
// 34 12 reads as 0x1234.
uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32(const uint8_t* p) { return u16(p) | u16(p + 2) << 16; }

// Values as they stand in the header's compression field; any other value is refused as
// unsupported.
enum : uint32_t { RGB = 0, RLE8 = 1, RLE4 = 2, BITFIELDS = 3, ALPHABITFIELDS = 6 };

// One channel of a bit-field pixel, scaled to 8 bits.
struct Field {
    uint32_t mask = 0;
    int shift = 0, bits = 0;

    // Finds the lowest set bit and the length of the run from there: 0x07e0 gives shift 5 and 6
    // bits. The test for zero comes first because the search for a set bit would not end without
    // one.
    explicit Field(uint32_t m = 0) : mask(m) {
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        while (bits < 32 - shift && ((mask >> (shift + bits)) & 1)) ++bits;
    }
    // Scales with rounding, so the largest value becomes 255: for 5 bits, 16 gives (16 * 255 + 15)
    // / 31 = 132. The 64-bit steps are needed for a mask of up to 32 bits. A channel without a
    // mask reads as 0.
    uint8_t operator()(uint32_t pixel) const {
        if (!mask) return 0;
        const uint32_t value = (pixel & mask) >> shift, maximum = (uint64_t(1) << bits) - 1;
        return uint8_t((uint64_t(value) * 255 + maximum / 2) / maximum);
    }
};

struct Header {
    // Wider than the 32-bit fields they come from, so that even a height of -2^31 can be negated.
    int64_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bitCount = 0, compression = RGB, xPerMetre = 0, yPerMetre = 0;
    Field red, green, blue, alpha;
    const uint8_t* palette = nullptr;  // entries of paletteStride bytes, blue first
    uint32_t paletteSize = 0, paletteStride = 4;
};

// Decodes run-length coded indices into a w x h index buffer (rows bottom first as stored).
bool expandRuns(const uint8_t* p, const uint8_t* end, int bits, uint32_t width, uint32_t height,
                uint8_t* indices) {
    uint32_t x = 0, y = 0;
    while (end - p >= 2) {
        const uint8_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            // A run stops at the right edge instead of wrapping into the next row. At 4 bits the
            // two halves of the byte alternate, high half first: count 5 with value 0x1a gives 1,
            // 10, 1, 10, 1.
            for (uint32_t i = 0; i < count && x < width && y < height; ++i, ++x)
                indices[size_t(y) * width + x] =
                    bits == 8 ? value : (i & 1) ? value & 15 : value >> 4;
        } else if (value == 0) {
            x = 0, ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - p < 2) return false;
            // The skipped pixels keep index 0. The position may land outside the picture; the
            // loops test x and y before each write.
            x += p[0], y += p[1];
            p += 2;
        } else {
            // Literal indices: 5 of them at 4 bits take 3 bytes, and the padding below moves p on
            // by 4.
            const size_t bytes = bits == 8 ? value : (value + 1u) / 2;
            if (size_t(end - p) < bytes) return false;
            for (uint32_t i = 0; i < value && x < width && y < height; ++i, ++x)
                indices[size_t(y) * width + x] =
                    bits == 8 ? p[i] : (i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4;
            // Runs are padded to whole words; the padding of the last may be missing.
            p += std::min((bytes + 1) & ~size_t(1), size_t(end - p));
        }
    }
    return true;  // a missing end marker leaves the rest at index 0
}

}  // namespace

// Reads and checks the header, the colour table and the length of uncoded pixels before it
// allocates the bitmap. Run-length data is expanded next, and then one loop writes all depths as
// rows from the top down, in red, green, blue order.
std::shared_ptr<BitmapImageRep> decodeBMP(const Data& data) {
    DecoderMessages messages("BMP");
    const uint8_t* file = data.data();
    const size_t size = data.size();
    // The 14-byte file header and the smallest info header, 12 bytes, must be there before any
    // field is read.
    if (size < 26) return messages.fail("the data ends early");
    const uint32_t pixelOffset = u32(file + 10), infoSize = u32(file + 14);
    // Added in 64 bits, as a huge infoSize would wrap in 32 and pass.
    if (infoSize < 12 || 14 + uint64_t(infoSize) > size) return messages.fail("bad header");
    const uint8_t* info = file + 14;
    Header h;
    if (infoSize == 12) {  // OS/2 1.x
        // This header has unsigned 16-bit sizes, no compression field and no resolution, and its
        // colour entries are 3 bytes long.
        h.width = u16(info + 4);
        h.height = u16(info + 6);
        h.bitCount = u16(info + 10);
        h.paletteStride = 3;
    } else {
        if (infoSize < 40) return messages.fail("bad header");
        // The cast keeps the sign: a negative height marks rows stored from the top down.
        h.width = int32_t(u32(info + 4));
        h.height = int32_t(u32(info + 8));
        h.bitCount = u16(info + 14);
        h.compression = u32(info + 16);
        h.xPerMetre = u32(info + 24);
        h.yPerMetre = u32(info + 28);
        h.paletteSize = u32(info + 32);
        uint32_t masks[4] = {};
        if (h.compression == BITFIELDS || h.compression == ALPHABITFIELDS) {
            const int count = h.compression == ALPHABITFIELDS ? 4 : 3;
            // The masks follow a 40-byte header, or lie inside a longer one.
            const uint8_t* m = info + 40;
            // 54 is the file header plus a 40-byte info header; three masks thus need 66 bytes.
            if (54 + 4 * uint64_t(count) > size) return messages.fail("bad header");
            for (int i = 0; i < count; ++i) masks[i] = u32(m + 4 * i);
            // A header this long has room for an alpha mask of its own, which replaces one read
            // above.
            if (infoSize >= 56) masks[3] = u32(info + 52);
        } else if (h.bitCount == 16) {
            // Without given masks 16 bits mean 5 for each colour, and the top bit is ignored
            // because masks[3] stays 0.
            masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
        } else if (h.bitCount == 32) {
            masks[0] = 0xff0000, masks[1] = 0xff00, masks[2] = 0xff;
        }
        h.red = Field(masks[0]), h.green = Field(masks[1]), h.blue = Field(masks[2]);
        h.alpha = Field(masks[3]);
    }
    if (h.height < 0) h.topDown = true, h.height = -h.height;
    const bool indexed = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8;
    if (!indexed && h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32)
        return messages.fail("unsupported depth of " + std::to_string(h.bitCount) + " bits");
    const bool runs = h.compression == RLE8 || h.compression == RLE4;
    // Each run-length coding goes with one depth only, and not with rows stored from the top down.
    if ((runs && (h.bitCount != (h.compression == RLE8 ? 8u : 4u) || h.topDown)) ||
        (!runs && h.compression != RGB && h.compression != BITFIELDS &&
         h.compression != ALPHABITFIELDS))
        return messages.fail("unsupported compression");
    if (indexed) {
        const uint32_t maximum = 1u << h.bitCount;
        // A count of 0 stands for the full table, 256 entries at 8 bits.
        if (h.paletteSize == 0 || h.paletteSize > maximum) h.paletteSize = maximum;
        h.palette = info + infoSize;
        const uint64_t end = 14 + uint64_t(infoSize) + uint64_t(h.paletteSize) * h.paletteStride;
        // A table cut short by the end of the data shrinks to its whole entries. The subtraction
        // cannot wrap, as the info header was checked to lie within size.
        if (end > size) h.paletteSize = uint32_t((size - 14 - infoSize) / h.paletteStride);
        if (h.paletteSize == 0) return messages.fail("no colour table");
    }
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits and take 12 bytes. The value for
    // a negative width is meaningless, but that width is refused before it is used. The largest
    // product with the height, (2^33 - 4) * 2^31, still fits 64 bits.
    const uint64_t rowBytes = (uint64_t(h.width) * h.bitCount + 31) / 32 * 4;
    if (h.width < 1 || h.height < 1) return messages.fail("empty picture");
    // Also keeps the subtraction in the next check from wrapping.
    if (pixelOffset >= size) return messages.fail("the data ends early");
    // Uncoded pixels must all be there before anything is allocated.
    if (!runs && rowBytes * uint64_t(h.height) > size - pixelOffset)
        return messages.fail("the data ends early");

    // Only 16- and 32-bit pixels hold an alpha field; a mask given with other depths is unused.
    const bool alpha = h.alpha.mask != 0 && (h.bitCount == 16 || h.bitCount == 32);
    // Run-length pixels are expanded into one index a pixel first.
    const uint64_t indexBytes = runs ? uint64_t(h.width) * uint64_t(h.height) : 0;
    auto rep = makeDecodedBitmap(uint64_t(h.width), uint64_t(h.height), alpha ? 4 : 3, alpha,
                                 NSCalibratedRGBColorSpace, messages, indexBytes);
    if (!rep) return nullptr;
    const uint32_t width = uint32_t(h.width), height = uint32_t(h.height);
    std::unique_ptr<uint8_t[]> indices;
    if (runs) {
        // Zeroed, because the coding may skip pixels or end early.
        indices.reset(new (std::nothrow) uint8_t[indexBytes]());
        if (!indices) return messages.fail("out of memory");
        if (!expandRuns(file + pixelOffset, file + size, int(h.bitCount), width, height,
                        indices.get()))
            return messages.fail("the data ends early");
    }
    const int samples = rep->samplesPerPixel();
    for (uint32_t y = 0; y < height; ++y) {
        // With 3 rows stored bottom up, output row 0 reads stored row 2.
        const uint32_t stored = h.topDown ? y : height - 1 - y;  // file rows run bottom up
        const uint8_t* in = file + pixelOffset + stored * rowBytes;
        uint8_t* out = rep->bitmapData() + size_t(y) * rep->bytesPerRow();
        for (uint32_t x = 0; x < width; ++x, out += samples) {
            if (indexed) {
                // Pixels fill a byte from its high bits: at 1 bit, x = 10 is bit 5 of the second
                // byte. The expanded indices lie in file order too, hence the stored row.
                uint32_t index;
                if (runs) index = indices[size_t(stored) * width + x];
                else if (h.bitCount == 8) index = in[x];
                else if (h.bitCount == 4) index = (in[x / 2] >> (x & 1 ? 0 : 4)) & 15;
                else index = (in[x / 8] >> (7 - x % 8)) & 1;
                // Indices come from the file and may exceed the table; entry 0 exists, since an
                // empty table was refused.
                if (index >= h.paletteSize) index = 0;
                const uint8_t* entry = h.palette + size_t(index) * h.paletteStride;
                out[0] = entry[2], out[1] = entry[1], out[2] = entry[0];
            } else if (h.bitCount == 24) {
                out[0] = in[3 * x + 2], out[1] = in[3 * x + 1], out[2] = in[3 * x];
            } else {
                const uint32_t pixel = h.bitCount == 16 ? u16(in + 2 * x) : u32(in + 4 * x);
                out[0] = h.red(pixel), out[1] = h.green(pixel), out[2] = h.blue(pixel);
                if (alpha) out[3] = h.alpha(pixel);
            }
        }
    }
    // The loop stores colours as they are in the file, so this runs once, after all alpha values
    // are in place.
    if (alpha) premultiplyAlpha(rep.get());
    // Converts to units of 1/72 inch: 200 pixels at 5669 per metre, about 144 per inch, make a
    // size of about 100. If either resolution is 0 the size is left alone.
    if (h.xPerMetre > 0 && h.yPerMetre > 0)
        rep->setSize(Size{float(width * 72.0 / (h.xPerMetre * 0.0254)),
                          float(height * 72.0 / (h.yPerMetre * 0.0254))});
    return rep;
}
