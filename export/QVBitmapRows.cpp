/*
 * Converts rows of pixels between bitmap memory in its various layouts and plain RGBA or CMYKA
 * bytes with straight colour. The get and put functions check the colour space, use short loops
 * for common 8-bit meshed RGB layouts, and otherwise go pixel by pixel through RowSamples, which
 * keeps track of bits and planes. A colour space that a function does not handle ends the process,
 * so callers must check the name first. The blit functions copy bits unconverted through copyBits,
 * so source and destination must share the same sample layout.
 */
#include "export/QVBitmapRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/image/ColorSpaceNames.h"

namespace {

// Exits with status 100 and never returns, so the row functions have no error result and their
// code after the check can rely on the colour space.
[[noreturn]] void illegalColorSpace(const std::string& message) {
    std::fputs(message.c_str(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    std::exit(100);
}

// The samples of one row of a bitmap, pixel by pixel from a starting column. Samples narrower
// than a byte are packed from the most significant bit down; planar bitmaps keep sample j in
// plane j, all planes at the same bit position.
template <class Byte>
class RowSamples {
public:
    // A sample is taken from a single byte, so bitsPerSample must be 1, 2, 4 or 8, and
    // samplesPerPixel at most 5. mask_ has the top bitsPerSample bits set: 0xF0 for 4 bits, 0xFF
    // for 8.
    RowSamples(Byte* const* planes, int x, int y, int bytesPerRow, int bitsPerSample,
               int samplesPerPixel, bool isPlanar)
        : bitsPerSample_(bitsPerSample),
          samplesPerPixel_(samplesPerPixel),
          isPlanar_(isPlanar),
          mask_((0xFFu << (8 - bitsPerSample)) & 0xFFu) {
        int planeCount = isPlanar ? samplesPerPixel : 1;
        for (int j = 0; j < planeCount; ++j)
            rows_[j] = planes[j] + static_cast<ptrdiff_t>(y) * bytesPerRow;
        // For meshed 4-bit RGB, column 3 starts at bit 3 * 4 * 3 = 36, which is byte 4, bit 4. In
        // a planar bitmap the other samples lie elsewhere, so only one sample per pixel counts.
        int64_t firstBit = int64_t(x) * bitsPerSample * (isPlanar ? 1 : samplesPerPixel);
        byte_ = static_cast<ptrdiff_t>(firstBit >> 3);
        bit_ = static_cast<int>(firstBit & 7);
    }

    // The next pixel's samples, scaled to 0…255.
    void read(unsigned* samples) {
        // Planes share one position, which moves once per pixel; meshed samples follow each other,
        // so there it moves after each sample.
        if (isPlanar_) {
            for (int j = 0; j < samplesPerPixel_; ++j) samples[j] = value(rows_[j][byte_]);
            advance();
        } else {
            for (int j = 0; j < samplesPerPixel_; ++j) {
                samples[j] = value(rows_[0][byte_]);
                advance();
            }
        }
    }

    // Stores the next pixel's samples, each cut to its top bitsPerSample bits; the other bits
    // of the bytes touched are kept.
    void write(const unsigned* samples) {
        if (isPlanar_) {
            for (int j = 0; j < samplesPerPixel_; ++j) store(rows_[j][byte_], samples[j]);
            advance();
        } else {
            for (int j = 0; j < samplesPerPixel_; ++j) {
                store(rows_[0][byte_], samples[j]);
                advance();
            }
        }
    }

private:
    // Shifts the sample to the top of the byte, masks off its neighbours and stretches it so that
    // all ones become 255. The 4-bit sample 0xA gives 160 * 255 / 240 = 170.
    unsigned value(unsigned byte) const {
        if (bitsPerSample_ == 8) return byte;
        return ((byte << bit_) & mask_) * 255 / mask_;
    }
    // The sample is cut, not rounded. With 2 bits at bit_ 2, sample 200 (0xC8) keeps 0xC0 and
    // lands as 0x30, and the other six bits of the byte stay.
    void store(uint8_t& byte, unsigned sample) const {
        byte = static_cast<uint8_t>((byte & ~(mask_ >> bit_)) | ((sample & mask_) >> bit_));
    }
    // A sample is at most 8 bits wide, so one step crosses at most one byte boundary.
    void advance() {
        bit_ += bitsPerSample_;
        if (bit_ >= 8) {
            bit_ -= 8;
            ++byte_;
        }
    }

    // Room for four colours and alpha; a meshed bitmap uses the first entry alone.
    Byte* rows_[5] = {};
    int bitsPerSample_;
    int samplesPerPixel_;
    bool isPlanar_;
    unsigned mask_;
    ptrdiff_t byte_ = 0;
    int bit_ = 0;
};

// Straight colour from a premultiplied sample.
inline unsigned unpremultiply(unsigned c, unsigned alpha) {
    // Zero alpha carries no colour and would divide by zero. The clamp below is for samples larger
    // than their alpha: 200 at alpha 100 would give 510.
    if (alpha == 0) return 0;
    if (alpha == 255) return c;
    return std::min(255u, c * 255 / alpha);
}

// Premultiplied sample from a straight colour, for the general layouts.
inline unsigned premultiply(unsigned c, unsigned alpha) {
    // Rounds down, as unpremultiply does, so a round trip can lose a step: 64 at alpha 128 reads
    // as 127 and is stored as 63.
    return alpha == 255 ? c : alpha * c / 255;
}

inline unsigned luminance(const uint8_t* rgba) {
    // The shift divides by 256; with weights adding up to 256, equal red, green and blue come back
    // unchanged.
    return (QVWeightR * rgba[0] + QVWeightG * rgba[1] + QVWeightB * rgba[2]) >> 8;
}

// 8-bit meshed RGBA: whole pixels move when alpha is 0 or 255.
void getRGBA8(const uint8_t* p, uint8_t* out, int width) {
    for (int i = 0; i < width; ++i, p += 4, out += 4) {
        unsigned a = p[3];
        if (a == 255) {
            std::memcpy(out, p, 4);
        } else if (a == 0) {
            // Colour under zero alpha reads as black, and the branch keeps the divisor below from
            // being zero.
            std::memset(out, 0, 4);
        } else {
            // Adding 1 from alpha 128 up lets 256 / d stand in for 255 / a: 64 at alpha 128 gives
            // 64 * 256 / 129 = 127. putRGBA8 scales by the same value, so the two must change
            // together.
            unsigned d = a + (a >> 7);
            out[0] = static_cast<uint8_t>(std::min(255u, (p[0] * 256u) / d));
            out[1] = static_cast<uint8_t>(std::min(255u, (p[1] * 256u) / d));
            out[2] = static_cast<uint8_t>(std::min(255u, (p[2] * 256u) / d));
            out[3] = static_cast<uint8_t>(a);
        }
    }
}

void getRGB8(const uint8_t* p, uint8_t* out, int width) {
    for (int i = 0; i < width; ++i, p += 3, out += 4) {
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out[3] = 255;
    }
}

void putRGBA8(uint8_t* p, const uint8_t* in, int width) {
    for (int i = 0; i < width; ++i, p += 4, in += 4) {
        unsigned a = in[3];
        if (a == 255) {
            std::memcpy(p, in, 4);
        } else if (a == 0) {
            std::memset(p, 0, 4);
        } else {
            // Counterpart of the divisor in getRGBA8, with a shift in place of a division: 127 at
            // alpha 128 gives 127 * 129 >> 8 = 63.
            unsigned m = a + (a >> 7);
            p[0] = static_cast<uint8_t>((in[0] * m) >> 8);
            p[1] = static_cast<uint8_t>((in[1] * m) >> 8);
            p[2] = static_cast<uint8_t>((in[2] * m) >> 8);
            p[3] = static_cast<uint8_t>(a);
        }
    }
}

void putRGB8(uint8_t* p, const uint8_t* in, int width) {
    for (int i = 0; i < width; ++i, p += 3, in += 4) {
        p[0] = in[0];
        p[1] = in[1];
        p[2] = in[2];
    }
}

// Copies count bits from bit sourceBit of source to bit destinationBit of destination (bit 0
// is the most significant bit of the first byte); the other bits of the destination bytes
// touched are kept.
void copyBits(const uint8_t* source, int64_t sourceBit, uint8_t* destination,
              int64_t destinationBit, int64_t count) {
    if (count <= 0) return;
    source += sourceBit >> 3;
    destination += destinationBit >> 3;
    int s = static_cast<int>(sourceBit & 7);
    int d = static_cast<int>(destinationBit & 7);

    // With equal phases whole bytes can move unshifted, and only the partial bytes at either end
    // need a mask.
    if (s == d) {
        auto merge = [](uint8_t* to, const uint8_t* from, unsigned mask) {
            *to = static_cast<uint8_t>((*to & ~mask) | (*from & mask));
        };
        if (d + count <= 8) {
            // The run lies within one byte. For d = 2 and count = 3 the mask is 0x38, bits 2 to 4
            // from the left.
            merge(destination, source, (0xFFu >> d) & (0xFFu << (8 - d - count)));
            return;
        }
        // head is the number of bits up to the first byte boundary and tail those after the last
        // whole byte: d = 3 and count = 20 give head 5, whole 1, tail 7.
        int head = d > 0 ? 8 - d : 0;
        int64_t whole = (count - head) >> 3;
        int tail = static_cast<int>((count - head) & 7);
        const uint8_t* sourceTail = source + (head > 0) + whole;
        uint8_t* destinationTail = destination + (head > 0) + whole;
        // Within one buffer the partial bytes go last on the side the run moves away from,
        // so that no source byte is overwritten before it is read.
        bool forward = std::less<const uint8_t*>()(source, destination);
        if (forward && tail > 0) merge(destinationTail, sourceTail, (0xFFu << (8 - tail)) & 0xFFu);
        if (!forward && head > 0) merge(destination, source, 0xFFu >> d);
        // Source and destination may overlap within a row, which memcpy does not allow.
        std::memmove(destination + (head > 0), source + (head > 0), static_cast<size_t>(whole));
        if (forward && head > 0) merge(destination, source, 0xFFu >> d);
        if (!forward && tail > 0) merge(destinationTail, sourceTail, (0xFFu << (8 - tail)) & 0xFFu);
        return;
    }

    // Different phases: each destination byte is assembled from two source bytes. The
    // second one is read only when bits of it are needed, so nothing past the run is read.
    int64_t at = s;  // bit position in source
    // Only the first step can start inside a destination byte; later ones start at bit 0. With s =
    // 5, d = 0 and count = 10 the first step joins 3 bits of source byte 0 with 5 of byte 1, and
    // the second takes 2 more bits from byte 1 alone.
    while (count > 0) {
        int take = static_cast<int>(std::min<int64_t>(8 - d, count));
        int phase = static_cast<int>(at & 7);
        const uint8_t* from = source + (at >> 3);
        unsigned bits = (unsigned(from[0]) << phase) & 0xFFu;
        if (phase + take > 8) bits |= from[1] >> (8 - phase);
        // Marks the take bits from bit d on: take = 5 and d = 3 give 0x1F.
        unsigned mask = ((0xFFu << (8 - take)) & 0xFFu) >> d;
        *destination = static_cast<uint8_t>((*destination & ~mask) | ((bits >> d) & mask));
        ++destination;
        at += take;
        count -= take;
        d = 0;
    }
}

}  // namespace

// Names must match exactly. White and black each fold their calibrated and device names into one
// code, but RGB keeps two, so a test for RGB has to check both.
int QVColorSpaceFromNamedSpace(const std::string& name) {
    if (name == NSCalibratedRGBColorSpace) return QVCalibratedRGBColorSpace;
    if (name == NSDeviceRGBColorSpace) return QVDeviceRGBColorSpace;
    if (name == NSCalibratedWhiteColorSpace) return QVWhiteColorSpace;
    if (name == NSDeviceWhiteColorSpace) return QVWhiteColorSpace;
    if (name == NSCalibratedBlackColorSpace) return QVBlackColorSpace;
    if (name == NSDeviceBlackColorSpace) return QVBlackColorSpace;
    if (name == NSDeviceCMYKColorSpace) return QVCMYKColorSpace;
    return QVUnknownColorSpace;
}

// Fills 4 * width bytes at rgba with straight colour, where 0 is black whatever the bitmap's own
// sense; grey is repeated in red, green and blue. CMYK and unknown names end the process.
void QVGetRowRGBA(const uint8_t* const* planes, uint8_t* rgba, int x, int y, int width,
                  int bytesPerRow, int bitsPerSample, int samplesPerPixel,
                  const std::string& colorSpaceName, bool isPlanar, bool hasAlpha) {
    int space = QVColorSpaceFromNamedSpace(colorSpaceName);
    if (space == QVWhiteColorSpace || space == QVBlackColorSpace) {
        bool inverted = space == QVBlackColorSpace;
        RowSamples<const uint8_t> row(planes, x, y, bytesPerRow, bitsPerSample, samplesPerPixel,
                                      isPlanar);
        unsigned s[5];
        for (int i = 0; i < width; ++i, rgba += 4) {
            row.read(s);
            unsigned alpha = hasAlpha ? s[1] : 255;
            unsigned g = hasAlpha ? unpremultiply(s[0], alpha) : s[0];
            // The inversion must follow the division by alpha, because the stored sample is scaled
            // by alpha: 64 at alpha 128 is 127 straight and 128 inverted.
            if (inverted) g = 255 - g;
            rgba[0] = rgba[1] = rgba[2] = static_cast<uint8_t>(g);
            rgba[3] = static_cast<uint8_t>(alpha);
        }
        return;
    }
    if (space != QVCalibratedRGBColorSpace && space != QVDeviceRGBColorSpace)
        illegalColorSpace("Illegal colorspace '" + colorSpaceName + "' in QVGetRowRGBA\n");

    if (bitsPerSample == 8 && !isPlanar) {
        const uint8_t* p =
            planes[0] + static_cast<ptrdiff_t>(y) * bytesPerRow + ptrdiff_t(x) * samplesPerPixel;
        // The short loops step by exactly 4 or 3 bytes, so a row with another number of samples
        // per pixel takes the general path.
        if (hasAlpha && samplesPerPixel == 4) return getRGBA8(p, rgba, width);
        if (!hasAlpha && samplesPerPixel == 3) return getRGB8(p, rgba, width);
    }
    RowSamples<const uint8_t> row(planes, x, y, bytesPerRow, bitsPerSample, samplesPerPixel,
                                  isPlanar);
    unsigned s[5];
    for (int i = 0; i < width; ++i, rgba += 4) {
        row.read(s);
        // Alpha 255 for a bitmap without alpha makes unpremultiply pass the samples through.
        unsigned alpha = hasAlpha ? s[3] : 255;
        for (int c = 0; c < 3; ++c) rgba[c] = static_cast<uint8_t>(unpremultiply(s[c], alpha));
        rgba[3] = static_cast<uint8_t>(alpha);
    }
}

// Fills 5 * width bytes at cmyka, alpha last and 255 when the bitmap has none. Ink values keep
// their sense, so 0 means no ink.
void QVGetRowCMYKA(const uint8_t* const* planes, uint8_t* cmyka, int x, int y, int width,
                   int bytesPerRow, int bitsPerSample, int samplesPerPixel,
                   const std::string& colorSpaceName, bool isPlanar, bool hasAlpha) {
    if (QVColorSpaceFromNamedSpace(colorSpaceName) != QVCMYKColorSpace)
        illegalColorSpace("Illegal colorspace in QVGetRowCMYKA\n");
    RowSamples<const uint8_t> row(planes, x, y, bytesPerRow, bitsPerSample, samplesPerPixel,
                                  isPlanar);
    unsigned s[5];
    for (int i = 0; i < width; ++i, cmyka += 5) {
        row.read(s);
        unsigned alpha = hasAlpha ? s[4] : 255;
        for (int c = 0; c < 4; ++c) cmyka[c] = static_cast<uint8_t>(unpremultiply(s[c], alpha));
        cmyka[4] = static_cast<uint8_t>(alpha);
    }
}

void QVPutRowRGBA(uint8_t* const* planes, const uint8_t* rgba, int x, int y, int width,
                  int bytesPerRow, int bitsPerSample, int samplesPerPixel,
                  const std::string& colorSpaceName, bool isPlanar, bool hasAlpha) {
    int space = QVColorSpaceFromNamedSpace(colorSpaceName);
    if (space == QVWhiteColorSpace || space == QVBlackColorSpace) {
        bool inverted = space == QVBlackColorSpace;
        RowSamples<uint8_t> row(planes, x, y, bytesPerRow, bitsPerSample, samplesPerPixel,
                                isPlanar);
        unsigned s[5] = {};
        for (int i = 0; i < width; ++i, rgba += 4) {
            unsigned alpha = rgba[3];
            unsigned g = luminance(rgba);
            // Inverted while still straight and premultiplied after, the reverse of the order in
            // QVGetRowRGBA.
            if (inverted) g = 255 - g;
            s[0] = premultiply(g, alpha);
            // write stores only samplesPerPixel entries, so alpha is dropped for a bitmap with one
            // sample per pixel.
            s[1] = alpha;
            row.write(s);
        }
        return;
    }
    if (space != QVCalibratedRGBColorSpace && space != QVDeviceRGBColorSpace)
        illegalColorSpace("Illegal colorspace in QVPutRowRGBA\n");

    if (bitsPerSample == 8 && !isPlanar) {
        uint8_t* p =
            planes[0] + static_cast<ptrdiff_t>(y) * bytesPerRow + ptrdiff_t(x) * samplesPerPixel;
        if (hasAlpha && samplesPerPixel == 4) return putRGBA8(p, rgba, width);
        if (!hasAlpha && samplesPerPixel == 3) return putRGB8(p, rgba, width);
    }
    RowSamples<uint8_t> row(planes, x, y, bytesPerRow, bitsPerSample, samplesPerPixel, isPlanar);
    unsigned s[5] = {};
    for (int i = 0; i < width; ++i, rgba += 4) {
        unsigned alpha = rgba[3];
        for (int c = 0; c < 3; ++c) s[c] = premultiply(rgba[c], alpha);
        s[3] = alpha;
        row.write(s);
    }
}

// Needs no alpha flag: the fifth sample is always prepared, and samplesPerPixel decides whether
// write stores it.
void QVPutRowCMYKA(uint8_t* const* planes, const uint8_t* cmyka, int x, int y, int width,
                   int bytesPerRow, int bitsPerSample, int samplesPerPixel,
                   const std::string& colorSpaceName, bool isPlanar) {
    if (QVColorSpaceFromNamedSpace(colorSpaceName) != QVCMYKColorSpace)
        illegalColorSpace("Illegal colorspace in QVPutRowCMYKA\n");
    RowSamples<uint8_t> row(planes, x, y, bytesPerRow, bitsPerSample, samplesPerPixel, isPlanar);
    unsigned s[5];
    for (int i = 0; i < width; ++i, cmyka += 5) {
        unsigned alpha = cmyka[4];
        for (int c = 0; c < 4; ++c) s[c] = premultiply(cmyka[c], alpha);
        s[4] = alpha;
        row.write(s);
    }
}

void QVBlitRow(const uint8_t* const* sourcePlanes, int sourceBytesPerRow, int sourceX, int sourceY,
               int width, uint8_t* const* destinationPlanes, int destinationBytesPerRow,
               int destinationX, int destinationY, int bitsPerSample, int samplesPerPixel,
               bool isPlanar) {
    QVBlitRect(sourcePlanes, sourceBytesPerRow, sourceX, sourceY, width, 1, destinationPlanes,
               destinationBytesPerRow, destinationX, destinationY, bitsPerSample, samplesPerPixel,
               isPlanar);
}

// Copies the rectangle plane by plane and row by row as runs of bits, leaving bits beside it
// untouched. An empty width or height copies nothing.
void QVBlitRect(const uint8_t* const* sourcePlanes, int sourceBytesPerRow, int sourceX, int sourceY,
                int width, int height, uint8_t* const* destinationPlanes,
                int destinationBytesPerRow, int destinationX, int destinationY, int bitsPerSample,
                int samplesPerPixel, bool isPlanar) {
    int64_t bitsPerPixel = int64_t(bitsPerSample) * (isPlanar ? 1 : samplesPerPixel);
    int planeCount = isPlanar ? samplesPerPixel : 1;
    int64_t count = bitsPerPixel * width;
    for (int plane = planeCount - 1; plane >= 0; --plane) {
        // Positions are counted in bits from the start of the plane, in 64 bits because the factor
        // 8 could overflow an int. For 8-bit meshed RGB with 300 bytes per row, column 10 of row 2
        // is 4800 + 240 = 5040.
        int64_t from = int64_t(sourceY) * sourceBytesPerRow * 8 + sourceX * bitsPerPixel;
        int64_t to =
            int64_t(destinationY) * destinationBytesPerRow * 8 + destinationX * bitsPerPixel;
        for (int row = 0; row < height; ++row) {
            copyBits(sourcePlanes[plane], from, destinationPlanes[plane], to, count);
            // Each side advances by its own row length, so the two bitmaps may be padded
            // differently.
            from += int64_t(sourceBytesPerRow) * 8;
            to += int64_t(destinationBytesPerRow) * 8;
        }
    }
}
