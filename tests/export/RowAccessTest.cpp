/*
 * Checks the functions that convert rows between bitmap memory and 8-bit working pixels, and those
 * that copy pixels between bitmaps. A RowCase joins a memory layout, plane bytes and pixels;
 * readRow and writeRow pick the RGBA or CMYKA function from its colour space and work on copies of
 * the planes. Copies are compared with an expected result built bit by bit through bitAt and
 * setBit, which includes the bits that must stay. Refused colour spaces end the process, so those
 * calls run in death-test children that print to a file.
 */
#include "export/QVBitmapRows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "platform/image/ColorSpaceNames.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Filled by position in the constants below. samplesPerPixel counts alpha, and bytesPerRow is the
// length of a row in one plane, so planar RGBA with two pixels per row has 2, not 8.
struct Layout {
    int bitsPerSample;
    int samplesPerPixel;
    bool isPlanar;
    bool hasAlpha;
    std::string colorSpace;
    int bytesPerRow;
};

// Plane contents and the pointers the row functions take.
struct Planes {
    std::vector<Bytes> bytes;
    // Five places are enough for CMYK with alpha; planes that do not exist stay null.
    uint8_t* pointers[5] = {};
    explicit Planes(std::vector<Bytes> contents) : bytes(std::move(contents)) {
        // Pointers are taken after the move, from the member's own buffers. Resizing a plane
        // later, or copying the object, would leave pointers to other memory.
        for (size_t j = 0; j < bytes.size(); ++j) pointers[j] = bytes[j].data();
    }
};

const Layout grey1{1, 1, false, false, NSCalibratedWhiteColorSpace, 1};
const Layout black1{1, 1, false, false, NSDeviceBlackColorSpace, 1};
const Layout grey2{2, 1, false, false, NSDeviceWhiteColorSpace, 2};
// Four 4-bit pixels in two bytes, so neighbours share a byte and a write must keep the other half.
const Layout grey4{4, 1, false, false, NSCalibratedWhiteColorSpace, 2};
const Layout greyAlpha8{8, 2, false, true, NSCalibratedWhiteColorSpace, 6};
const Layout blackAlpha8{8, 2, false, true, NSCalibratedBlackColorSpace, 6};
const Layout greyAlphaPlanar8{8, 2, true, true, NSDeviceWhiteColorSpace, 2};
// Room for five pixels per row, though the cases use four; the last four bytes show whether a
// write goes too far.
const Layout rgba8{8, 4, false, true, NSCalibratedRGBColorSpace, 20};
const Layout rgb8{8, 3, false, false, NSDeviceRGBColorSpace, 9};
const Layout rgbaPlanar8{8, 4, true, true, NSCalibratedRGBColorSpace, 2};
// One pixel takes 12 of the 16 bits, leaving a nibble that a write must not touch.
const Layout rgb4{4, 3, false, false, NSCalibratedRGBColorSpace, 2};
const Layout rgba2{2, 4, false, true, NSDeviceRGBColorSpace, 1};
const Layout rgbPlanar1{1, 3, true, false, NSCalibratedRGBColorSpace, 1};
const Layout cmyka8{8, 5, false, true, NSDeviceCMYKColorSpace, 10};
const Layout cmyk8{8, 4, false, false, NSDeviceCMYKColorSpace, 8};
const Layout cmykPlanar8{8, 4, true, false, NSDeviceCMYKColorSpace, 2};
const Layout cmyk4{4, 4, false, false, NSDeviceCMYKColorSpace, 2};
const Layout cmykPlanar1{1, 4, true, false, NSDeviceCMYKColorSpace, 1};

struct RowCase {
    const char* name;
    Layout layout;
    std::vector<Bytes> planes;  // the bitmap (for writers: before the write)
    int x, y;
    Bytes pixels;               // RGBA or CMYKA working pixels
    // Has a default, so the read cases can leave it out.
    std::vector<Bytes> written = {};  // writers only: the planes after the write
};

bool isCMYK(const Layout& l) { return l.colorSpace == NSDeviceCMYKColorSpace; }
// Working pixels carry an alpha byte even when the bitmap has none; readers then set it to 255.
int pixelSize(const Layout& l) { return isCMYK(l) ? 5 : 4; }

Bytes readRow(const RowCase& c) {
    Planes planes(c.planes);
    const Layout& l = c.layout;
    // The width follows from the expected pixels: 16 bytes of RGBA make 4 pixels, 10 bytes of
    // CMYKA make 2.
    int width = static_cast<int>(c.pixels.size()) / pixelSize(l);
    // 0xEE does not occur in the expected rows, so a byte the reader leaves out shows up as a
    // difference.
    Bytes out(c.pixels.size(), 0xEE);
    if (isCMYK(l))
        QVGetRowCMYKA(planes.pointers, out.data(), c.x, c.y, width, l.bytesPerRow,
                      l.bitsPerSample, l.samplesPerPixel, l.colorSpace, l.isPlanar, l.hasAlpha);
    else
        QVGetRowRGBA(planes.pointers, out.data(), c.x, c.y, width, l.bytesPerRow,
                     l.bitsPerSample, l.samplesPerPixel, l.colorSpace, l.isPlanar, l.hasAlpha);
    return out;
}

// Answers all bytes of all planes, so changes outside the written pixels are seen too. The CMYKA
// writer takes no alpha flag: there the sample count, 5 or 4, tells whether alpha is stored.
std::vector<Bytes> writeRow(const RowCase& c) {
    Planes planes(c.planes);
    const Layout& l = c.layout;
    int width = static_cast<int>(c.pixels.size()) / pixelSize(l);
    if (isCMYK(l))
        QVPutRowCMYKA(planes.pointers, c.pixels.data(), c.x, c.y, width, l.bytesPerRow,
                      l.bitsPerSample, l.samplesPerPixel, l.colorSpace, l.isPlanar);
    else
        QVPutRowRGBA(planes.pointers, c.pixels.data(), c.x, c.y, width, l.bytesPerRow,
                     l.bitsPerSample, l.samplesPerPixel, l.colorSpace, l.isPlanar, l.hasAlpha);
    return planes.bytes;
}

// White names share code 0 and black names code 1, but calibrated and device RGB have codes of
// their own. Everything else gives 5, including a name in the wrong case and the empty name.
TEST(ColorSpaceFromNamedSpace, ClassifiesTheSevenNamesAndNothingElse) {
    const std::pair<std::string, int> cases[] = {
        {NSCalibratedWhiteColorSpace, 0}, {NSDeviceWhiteColorSpace, 0},
        {NSCalibratedBlackColorSpace, 1}, {NSDeviceBlackColorSpace, 1},
        {NSCalibratedRGBColorSpace, 2},   {NSDeviceRGBColorSpace, 3},
        {NSDeviceCMYKColorSpace, 4},      {"NSPatternColorSpace", 5},
        {"nscalibratedrgbcolorspace", 5}, {"", 5},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(QVColorSpaceFromNamedSpace(name), code) << name;
    // With a sum of 256, weighting three equal values and shifting right by 8 gives back the same
    // value, so white stays 255.
    EXPECT_EQ(QVWeightR + QVWeightG + QVWeightB, 256);
}

// Each case reads the planes at (x, y) into the working pixels.
const RowCase readCases[] = {
    {"1-bit white grey", grey1, {{0b10110000}}, 0, 0,
     {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    {"1-bit black grey reads inverted", black1, {{0b10110000}}, 0, 0,
     {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
    {"2-bit grey from the middle of a byte", grey2, {{0b00011011, 0b00111111}}, 1, 0,
     {85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
    {"4-bit grey in steps of 17", grey4, {{0x0F, 0x8A}}, 0, 0,
     {0, 0, 0, 255, 255, 255, 255, 255, 136, 136, 136, 255, 170, 170, 170, 255}},
    {"8-bit grey with alpha", greyAlpha8, {{100, 200, 7, 0, 50, 255}}, 0, 0,
     {127, 127, 127, 200, 0, 0, 0, 0, 50, 50, 50, 255}},
    {"black grey inverts after unpremultiplying", blackAlpha8, {{100, 200, 7, 0, 50, 255}}, 0, 0,
     {128, 128, 128, 200, 255, 255, 255, 0, 205, 205, 205, 255}},
    {"planar grey with alpha, same offset in each plane", greyAlphaPlanar8,
     {{9, 9, 100, 40}, {9, 9, 200, 255}}, 0, 1, {127, 127, 127, 200, 40, 40, 40, 255}},
    {"8-bit RGBA: opaque, clamped, transparent, divided by a + a>>7", rgba8,
     {{100, 100, 100, 100, 1, 2, 3, 255, 9, 9, 9, 0, 200, 100, 0, 200}}, 0, 0,
     {255, 255, 255, 100, 1, 2, 3, 255, 0, 0, 0, 0, 254, 127, 0, 200}},
    {"8-bit RGB", rgb8, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}, 1, 0, {4, 5, 6, 255, 7, 8, 9, 255}},
    {"8-bit planar RGBA divides by alpha", rgbaPlanar8,
     {{200, 10}, {100, 20}, {0, 30}, {200, 255}}, 0, 0, {255, 127, 0, 200, 10, 20, 30, 255}},
    {"4-bit RGB", rgb4, {{0x1F, 0x80}}, 0, 0, {17, 255, 136, 255}},
    {"2-bit RGBA unpremultiplied", rgba2, {{0b11100110}}, 0, 0, {255, 255, 127, 170}},
    {"1-bit planar RGB", rgbPlanar1, {{0b10000000}, {0b01000000}, {0b11000000}}, 0, 0,
     {255, 0, 255, 255, 0, 255, 255, 255}},
    {"8-bit CMYKA unpremultiplied", cmyka8, {{100, 50, 0, 200, 200, 1, 2, 3, 4, 255}}, 0, 0,
     {127, 63, 0, 255, 200, 1, 2, 3, 4, 255}},
    {"8-bit planar CMYK", cmykPlanar8, {{10, 11}, {20, 21}, {30, 31}, {40, 41}}, 1, 0,
     {11, 21, 31, 41, 255}},
    {"4-bit CMYK", cmyk4, {{0x12, 0x34}}, 0, 0, {17, 34, 51, 68, 255}},
};

// Narrow samples are spread over 0 to 255, in steps of 85 for 2 bits and 17 for 4. Alpha is
// divided out, rounding down: 100 under alpha 200 gives 100 × 255 / 200 = 127, and black-based
// grey then inverts it to 128. Meshed 8-bit RGBA divides differently: with a + (a >> 7) = 201, a
// stored 200 gives 200 × 256 / 201 = 254, where the planar case gives 255. Colour above its alpha
// is clamped to 255.
TEST(GetRow, ReadsEveryLayout) {
    for (const RowCase& c : readCases) EXPECT_EQ(readRow(c), c.pixels) << c.name;
}

// Each case writes the working pixels at (x, y); the planes start as given and must end as
// `written`, every bit outside the pixels kept.
const RowCase writeCases[] = {
    {"white grey: white sets the bit", grey1, {{0x00}}, 2, 0, {255, 255, 255, 255}, {{0x20}}},
    {"black grey: white clears the bit", black1, {{0xFF}}, 2, 0, {255, 255, 255, 255}, {{0xDF}}},
    {"2-bit grey in the middle of a row", grey2, {{0b10101010, 0b10101010}}, 3, 0,
     {255, 255, 255, 255, 0, 0, 0, 255}, {{0b10101011, 0b00101010}}},
    {"4-bit grey keeps the top bits", grey4, {{0x00, 0x00}}, 1, 0, {156, 156, 156, 255},
     {{0x09, 0x00}}},
    {"grey with alpha premultiplies the luminance", greyAlpha8, {{0, 0, 0, 0, 0, 0}}, 0, 0,
     {200, 200, 200, 100, 10, 20, 30, 255}, {{78, 100, 18, 255, 0, 0}}},
    {"black grey with alpha premultiplies the inverted luminance", blackAlpha8,
     {{0, 0, 0, 0, 0, 0}}, 0, 0, {200, 200, 200, 100}, {{21, 100, 0, 0, 0, 0}}},
    {"8-bit RGBA: opaque, transparent, translucent by multiply and shift", rgba8, {Bytes(20, 7)},
     0, 0, {1, 2, 3, 255, 9, 9, 9, 0, 255, 128, 0, 128, 255, 255, 255, 127},
     {{1, 2, 3, 255, 0, 0, 0, 0, 128, 64, 0, 128, 126, 126, 126, 127, 7, 7, 7, 7}}},
    {"8-bit RGB ignores alpha", rgb8, {Bytes(9, 7)}, 1, 0, {1, 2, 3, 0},
     {{7, 7, 7, 1, 2, 3, 7, 7, 7}}},
    {"8-bit planar RGBA premultiplies by division", rgbaPlanar8, {{0, 5}, {0, 5}, {0, 5}, {0, 5}},
     0, 0, {255, 255, 255, 127}, {{127, 5}, {127, 5}, {127, 5}, {127, 5}}},
    {"4-bit RGB truncates and keeps the last nibble", rgb4, {{0x00, 0x05}}, 0, 0,
     {0xAB, 0xCD, 0xEF, 255}, {{0xAC, 0xE5}}},
    {"8-bit CMYKA premultiplies", cmyka8, {Bytes(10, 0)}, 1, 0, {100, 50, 0, 200, 128},
     {{0, 0, 0, 0, 0, 50, 25, 0, 100, 128}}},
    {"8-bit CMYK stores no alpha", cmyk8, {Bytes(8, 9)}, 0, 0, {10, 20, 30, 40, 255},
     {{10, 20, 30, 40, 9, 9, 9, 9}}},
    {"1-bit planar CMYK, last pixel of the byte", cmykPlanar1, {{0x00}, {0xFF}, {0x00}, {0xFF}},
     7, 0, {255, 0, 255, 0, 255}, {{0x01}, {0xFE}, {0x01}, {0xFE}}},
};

// Colour is premultiplied and rounded down: grey 200 under alpha 100 is stored as 78, and
// black-based grey stores 55 × 100 / 255 = 21. Meshed 8-bit RGBA multiplies by a + (a >> 7) and
// shifts by 8, so 255 under alpha 127 becomes 126, while planar division gives 127. Narrow samples
// keep only their top bits: 156 becomes 9 in 4 bits.
TEST(PutRow, WritesEveryLayoutAndKeepsTheOtherBits) {
    for (const RowCase& c : writeCases) EXPECT_EQ(writeRow(c), c.written) << c.name;
}

TEST(PutRow, EightBitRGBARoundTripKeepsOpaquePixelsAndNeverWraps) {
    Bytes row(4 * 256), back(4 * 256);
    const std::string& rgb = NSCalibratedRGBColorSpace;
    uint8_t* planes[5] = {row.data()};
    for (int a = 0; a < 256; ++a) {
        // One row holds all 256 values rising in red and falling in green, and the outer loop
        // repeats it for every alpha.
        Bytes in;
        for (int c = 0; c < 256; ++c)
            in.insert(in.end(), {uint8_t(c), uint8_t(255 - c), 0, uint8_t(a)});
        QVPutRowRGBA(planes, in.data(), 0, 0, 256, 1024, 8, 4, rgb, false, true);
        QVGetRowRGBA(planes, back.data(), 0, 0, 256, 1024, 8, 4, rgb, false, true);
        for (int i = 0; i < 4 * 256; ++i) {
            int expected = in[i];
            // A transparent pixel loses its colour for good and comes back as four zeros.
            if (a == 0) expected = 0;
            // Premultiplying loses at most the low bits the alpha cannot hold.
            int tolerance = a == 0 || a == 255 || i % 4 == 3 ? 0 : 256 / (a + (a >> 7)) + 1;
            // Both directions round down, so a value may come back lower but not higher; a wrapped
            // product or quotient would break one of the two bounds.
            ASSERT_LE(back[i], expected) << "alpha " << a << " byte " << i;
            // At alpha 128 the divisor is 129 and the tolerance 256 / 129 + 1 = 2: 255 is stored
            // as 128 and read back as 254. At alpha 1 the tolerance is 257, which allows any lower
            // value.
            ASSERT_GE(back[i] + tolerance, expected) << "alpha " << a << " byte " << i;
        }
    }
}

// The bitmap as a string of bits, to check a copy bit by bit.
bool bitAt(const Bytes& b, int64_t i) { return (b[i >> 3] >> (7 - (i & 7))) & 1; }
void setBit(Bytes& b, int64_t i, bool v) {
    // Bit 0 is the top bit of the first byte, as in bitAt: bit 10 is in byte 1 under mask 0x20.
    uint8_t m = uint8_t(0x80 >> (i & 7));
    b[i >> 3] = v ? (b[i >> 3] | m) : (b[i >> 3] & ~m);
}

// Copies width pixels of two rows from (sx, 1) to (dx, 2) between random bitmaps of
// different row lengths, and compares every byte with a copy made bit by bit.
void checkBlit(std::mt19937& random, int bps, int spp, bool planar, int sx, int dx, int width) {
    // Different row lengths reveal a copy that uses one for both sides. The widest run, 18 pixels
    // of 24 bits, ends at byte 54 and so fits into the shorter row.
    const int sourceBytesPerRow = 64, destinationBytesPerRow = 72, height = 2;
    int planeCount = planar ? spp : 1;
    std::vector<Bytes> source, destination;
    for (int p = 0; p < planeCount; ++p) {
        // Three source rows and four destination rows are just enough for two rows starting at row
        // 1 and row 2.
        Bytes s(sourceBytesPerRow * 3), d(destinationBytesPerRow * 4);
        for (auto& b : s) b = uint8_t(random());
        for (auto& b : d) b = uint8_t(random());
        source.push_back(s);
        destination.push_back(d);
    }
    // Starts from the destination's random bytes, so each bit outside the copied run is expected
    // unchanged.
    std::vector<Bytes> expected = destination;
    // A plane holds one sample per pixel, meshed data all of them. Three 1-bit samples make 3-bit
    // pixels, whose runs start and end inside bytes.
    int64_t bitsPerPixel = planar ? bps : bps * spp;
    for (int p = 0; p < planeCount; ++p)
        for (int r = 0; r < height; ++r) {
            // For 3-bit pixels and sx 3, the first row starts at bit 64 × 8 + 9 = 521.
            int64_t from = (1 + r) * sourceBytesPerRow * 8 + sx * bitsPerPixel;
            int64_t to = (2 + r) * destinationBytesPerRow * 8 + dx * bitsPerPixel;
            for (int64_t i = 0; i < width * bitsPerPixel; ++i)
                setBit(expected[p], to + i, bitAt(source[p], from + i));
        }
    Planes in(source), out(destination);
    QVBlitRect(in.pointers, sourceBytesPerRow, sx, 1, width, height, out.pointers,
               destinationBytesPerRow, dx, 2, bps, spp, planar);
    // A failed assertion here leaves only this helper; the caller's loops go on with the next
    // combination.
    ASSERT_EQ(out.bytes, expected) << "bps " << bps << " spp " << spp << " planar " << planar
                                   << " sx " << sx << " dx " << dx << " width " << width;
}

// Offsets 0 to 7 on both sides give 1-bit pixels every pairing of bit positions within a byte.
// Width 0 must change nothing.
TEST(BlitRect, CopiesTheBitsOfEveryPhaseAndKeepsTheRest) {
    std::mt19937 random(7);
    for (int bps : {1, 2, 4, 8})
        for (int spp : {1, 3})
            for (bool planar : {false, true})
                for (int sx = 0; sx < 8; ++sx)
                    for (int dx = 0; dx < 8; ++dx)
                        for (int width : {0, 1, 3, 11})
                            checkBlit(random, bps, spp, planar, sx, dx, width);
}

TEST(BlitRow, MovesOverlappingRunsOfTheSamePhase) {
    struct Case { int bps, sourceX, destinationX, width; };
    // Runs move both ways within one row. Source and destination start at the same bit of a byte,
    // such as pixels 1 and 17 at 1 bit, or bits 4 and 20 at 4 bits per pixel.
    const Case cases[] = {{8, 0, 3, 10}, {8, 3, 0, 10}, {1, 1, 17, 30}, {1, 17, 1, 30},
                          {4, 1, 5, 9}, {4, 5, 1, 9}};
    for (const Case& c : cases) {
        Bytes row(16);
        for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 37 + 11);
        // The loop reads from the untouched row and writes to this copy, so the expected result is
        // that of a move through a separate buffer.
        Bytes expected = row;
        for (int64_t i = 0; i < int64_t(c.width) * c.bps; ++i)
            setBit(expected, c.destinationX * c.bps + i, bitAt(row, c.sourceX * c.bps + i));
        uint8_t* planes[5] = {row.data()};
        // Source and destination are the same memory. Moving bytes 0 to 9 up by 3 in rising order
        // would overwrite bytes 3 to 9 before they are read.
        QVBlitRow(planes, 16, c.sourceX, 0, c.width, planes, 16, c.destinationX, 0, c.bps, 1,
                  false);
        EXPECT_EQ(row, expected) << c.bps << "-bit from " << c.sourceX << " to " << c.destinationX;
    }
}

// Runs call in a death-test child with standard output sent to a file, and answers what it
// printed; the child must end with status 100.
struct IllegalCase {
    const char* name;
    // Run in the child process, so the exit does not end the test program.
    std::function<void()> call;
    const char* message;
};

TEST(RowAccessDeathTest, RefusedColourSpacePrintsAndExitsWith100) {
    uint8_t pixel[8] = {};
    uint8_t* planes[5] = {pixel};
    const std::string& rgb = NSCalibratedRGBColorSpace;
    const std::string& cmyk = NSDeviceCMYKColorSpace;
    // Only the RGBA reader names the refused space in its message. The texts are compared whole,
    // with both line feeds.
    const IllegalCase cases[] = {
        {"unknown name, RGBA reader",
         [&] { QVGetRowRGBA(planes, pixel, 0, 0, 1, 8, 8, 3, "NSPatternColorSpace", 0, 0); },
         "Illegal colorspace 'NSPatternColorSpace' in QVGetRowRGBA\n\n"},
        {"CMYK, RGBA reader",
         [&] { QVGetRowRGBA(planes, pixel, 0, 0, 1, 8, 8, 4, cmyk, false, false); },
         "Illegal colorspace 'NSDeviceCMYKColorSpace' in QVGetRowRGBA\n\n"},
        {"RGB, CMYKA reader",
         [&] { QVGetRowCMYKA(planes, pixel, 0, 0, 1, 8, 8, 3, rgb, false, false); },
         "Illegal colorspace in QVGetRowCMYKA\n\n"},
        {"unknown name, RGBA writer",
         [&] { QVPutRowRGBA(planes, pixel, 0, 0, 1, 8, 8, 3, "", false, false); },
         "Illegal colorspace in QVPutRowRGBA\n\n"},
        {"grey, CMYKA writer",
         [&] { QVPutRowCMYKA(planes, pixel, 0, 0, 1, 8, 8, 1, NSDeviceWhiteColorSpace, false); },
         "Illegal colorspace in QVPutRowCMYKA\n\n"},
    };
    // The process id keeps test programs running at the same time from sharing the file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("clarivo-rows-" + std::to_string(getpid()))).string();
    for (const IllegalCase& c : cases) {
        // Without this, a child that failed before opening the file would leave the previous
        // case's text to be compared.
        std::remove(path.c_str());
        // Only the child's standard output is redirected. The empty pattern accepts whatever goes
        // to standard error, since the message is read from the file, and a failed freopen aborts,
        // which is not an exit with 100.
        EXPECT_EXIT(
            {
                if (!std::freopen(path.c_str(), "w", stdout)) std::abort();
                c.call();
            },
            testing::ExitedWithCode(100), "")
            << c.name;
        // Read once the child has ended; the message is there only if the refusing call flushed
        // its output, as exit does.
        std::ifstream printed(path);
        std::stringstream text;
        text << printed.rdbuf();
        EXPECT_EQ(text.str(), c.message) << c.name;
    }
    std::remove(path.c_str());
}

}  // namespace
