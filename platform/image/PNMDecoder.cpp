// The portable any-maps: bit (P1, P4), grey (P2, P5) and pixel (P3, P6) maps, ASCII and binary.
#include <cstring>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/DecoderMessages.h"
#include "platform/image/Decoders.h"
#include "platform/image/OpeningBudget.h"

namespace {

// A cursor over the file's bytes. It keeps bare pointers into the Data, which must outlive it.
// Parsing stops at the end by itself, but advance() does not check, so its callers must have
// compared with remaining() first.
class Reader {
public:
    explicit Reader(const Data& data) : p_(data.data()), end_(data.data() + data.size()) {}

    // The next decimal number after white space and comments; false when there is none.
    bool number(uint64_t* value) {
        skipSpace();
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
        uint64_t v = 0;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
            v = v * 10 + uint64_t(*p_++ - '0');
            // Tested after each digit, so v is below 2^32 before the next multiplication and
            // cannot overflow 64 bits.
            if (v > UINT32_MAX) return false;
        }
        *value = v;
        return true;
    }
    // A bit of an ASCII bit map: digits may touch.
    bool bit(uint64_t* value) {
        // Takes one digit at a time: "0110" is four bits here, where number() would read a single
        // value.
        skipSpace();
        if (p_ == end_ || (*p_ != '0' && *p_ != '1')) return false;
        *value = uint64_t(*p_++ - '0');
        return true;
    }
    bool skipOneSpace() {  // the single white-space character before binary data
        // Takes exactly one character, since the binary data may itself begin with a byte that
        // looks like white space or '#', such as a sample of 10 or 35.
        if (p_ == end_ || !isSpace(*p_)) return false;
        ++p_;
        return true;
    }
    const uint8_t* position() const { return p_; }
    size_t remaining() const { return size_t(end_ - p_); }
    void advance(size_t n) { p_ += n; }

private:
    static bool isSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    void skipSpace() {
        while (p_ < end_) {
            // A comment runs up to its line end, which the next turn skips as white space.
            if (*p_ == '#') {
                while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
            } else if (isSpace(*p_)) {
                ++p_;
            } else {
                break;
            }
        }
    }

    const uint8_t* p_;
    const uint8_t* end_;
};

}  // namespace

// Parses the header, checks the sizes against the file, then takes one of two paths: bit maps stay
// at one bit a pixel, and the other kinds become 8-bit samples.
std::shared_ptr<BitmapImageRep> decodePNM(const Data& data) {
    DecoderMessages messages("PNM");
    if (data.size() < 2 || data[0] != 'P' || data[1] < '1' || data[1] > '6')
        return messages.fail("bad header");
    const int kind = data[1] - '0';
    const bool binary = kind >= 4, bitMap = kind == 1 || kind == 4;
    const int channels = kind == 3 || kind == 6 ? 3 : 1;
    Reader reader(data);
    reader.advance(2);
    uint64_t width, height, maximum = 1;
    // Bit maps have no maximum in their header; asking for one would swallow the first pixels, so
    // it stays 1.
    if (!reader.number(&width) || !reader.number(&height) ||
        (!bitMap && !reader.number(&maximum)))
        return messages.fail("bad header");
    if (maximum < 1 || maximum > 65535) return messages.fail("bad maximum sample value");
    if (binary && !reader.skipOneSpace()) return messages.fail("bad header");
    if (width < 1 || height < 1) return messages.fail("empty picture");
    if (width > INT32_MAX || height > INT32_MAX) return messages.fail("picture too large");

    // Every sample takes at least one byte of the file (an eighth for P4): check before
    // allocating that the file can hold them.
    const uint64_t sampleBytes = maximum > 255 ? 2 : 1;
    // P4 rows are padded to whole bytes: 10 x 3 pixels need (10 + 7) / 8 * 3 = 6 bytes. For ASCII
    // this is only a lower bound, so those samples are still checked one by one; the binary loops
    // below check nothing more and depend on this test.
    const uint64_t needed = kind == 4 ? (width + 7) / 8 * height
                                      : width * height * channels * (binary ? sampleBytes : 1);
    if (needed > reader.remaining()) return messages.fail("the data ends early");

    if (bitMap) {
        // Eight pixels a byte of the file, 24 bytes each in the store.
        if (!OpeningBudget::fits(OpeningBudget::pictureBytes(width, height, 1, 1, false, false), 0))
            return messages.fail("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels is too large");
        // 1 is black: the layout of a 1-bit black-based bitmap.
        auto rep = BitmapImageRep::initWithBitmapDataPlanes(
            nullptr, int(width), int(height), 1, 1, false, false, NSCalibratedBlackColorSpace, 0, 0);
        if (!rep) return messages.fail("out of memory");
        const size_t rowBytes = size_t(rep->bytesPerRow());
        for (uint64_t y = 0; y < height; ++y) {
            uint8_t* row = rep->bitmapData() + y * rowBytes;
            if (binary) {
                // Both sides pack eight pixels a byte, the first in the top bit. The copy relies
                // on bytesPerRow being the (width + 7) / 8 counted above.
                memcpy(row, reader.position(), rowBytes);
                reader.advance(rowBytes);
                continue;
            }
            for (uint64_t x = 0; x < width; ++x) {
                uint64_t bit;
                if (!reader.bit(&bit)) return messages.fail("the data ends early");
                // Pixel 10 sets 0x80 >> 2 = 0x20 in byte 1. Zeros are not written, so the row has
                // to start out cleared.
                if (bit) row[x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
        return rep;
    }

    auto rep = makeDecodedBitmap(width, height, channels, false,
                                 channels == 1 ? NSCalibratedWhiteColorSpace : NSCalibratedRGBColorSpace,
                                 messages);
    if (!rep) return nullptr;
    const uint64_t count = width * channels;
    for (uint64_t y = 0; y < height; ++y) {
        uint8_t* row = rep->bitmapData() + y * size_t(rep->bytesPerRow());
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t value;
            if (binary) {
                const uint8_t* p = reader.position();
                // Two-byte samples have the high byte first: bytes 1 and 44 make 300.
                value = sampleBytes == 2 ? uint64_t(p[0]) << 8 | p[1] : p[0];
                reader.advance(sampleBytes);
            } else if (!reader.number(&value)) {
                return messages.fail("the data ends early");
            }
            // A file may hold samples above its stated maximum. With a maximum of 100, an uncapped
            // 200 would scale to 510 and wrap to 254 in a byte.
            if (value > maximum) value = maximum;
            // Scales to 0..255 with rounding: 300 of 1000 gives (76500 + 500) / 1000 = 77. A
            // maximum of 255 needs no scaling.
            row[i] = uint8_t(maximum == 255 ? value : (value * 255 + maximum / 2) / maximum);
        }
    }
    return rep;
}
