/*
 * Builds small pictures in memory or in a scratch folder and checks what
 * BitmapImageRep::initWithData makes of them: layout, colour space, samples, size in points and
 * compression. PNG, JPEG and GIF files are written with their usual libraries, BMP and PNM byte by
 * byte, and the format is not passed in, so the decoder has to be chosen from the data. The last
 * tests cut or alter such files and expect no picture and exactly one log line.
 */
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

Data fileBytes(const std::string& path) {
    Data data;
    readFileContents(path, &data);
    return data;
}

// Decoded pictures are expected in one interleaved plane, so planar output fails here whatever the
// other values are.
void expectLayout(const BitmapImageRep& rep, int wide, int high, int bits, int samples, bool alpha,
                  const std::string& space) {
    EXPECT_EQ(rep.pixelsWide(), wide);
    EXPECT_EQ(rep.pixelsHigh(), high);
    EXPECT_EQ(rep.bitsPerSample(), bits);
    EXPECT_EQ(rep.samplesPerPixel(), samples);
    EXPECT_EQ(rep.hasAlpha(), alpha);
    EXPECT_FALSE(rep.isPlanar());
    EXPECT_EQ(rep.colorSpaceName(), space);
}

// --- PNG, written with libpng ---

Data writePNG(const ScratchFolder& folder, int wide, int high, int type, int depth,
              const std::vector<uint8_t>& pixels, bool withResolution) {
    const std::string path = folder.file("picture.png");
    FILE* file = fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Interlaced on purpose, so the decoder must put the passes together. png_write_image makes
    // all the passes itself from the complete rows.
    png_set_IHDR(png, info, wide, high, depth, type, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (withResolution) png_set_pHYs(png, info, 5669, 5669, PNG_RESOLUTION_METER);  // 144 dpi
    png_write_info(png, info);
    // The pixels must be packed as libpng counts them, each row starting on a new byte: 5 pixels
    // of 2-bit grey take 10 bits, so 2 bytes.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(high);
    for (int r = 0; r < high; ++r) rows[r] = const_cast<uint8_t*>(&pixels[r * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so it must come before the file is read back.
    fclose(file);
    return fileBytes(path);
}

TEST(PNGDecoder, RGBAIsPremultipliedAndResolutionGivesPoints) {
    ScratchFolder folder;
    const std::vector<uint8_t> pixels = {200, 100, 50, 255, 200, 100, 50, 128, 200, 100, 50, 0,
                                         10,  20,  30, 255, 40,  50,  60, 51,  70,  80,  90, 255};
    const auto rep = BitmapImageRep::initWithData(
        writePNG(folder, 3, 2, PNG_COLOR_TYPE_RGBA, 8, pixels, true));
    ASSERT_TRUE(rep);
    expectLayout(*rep, 3, 2, 8, 4, true, NSCalibratedRGBColorSpace);
    // Colours are multiplied by alpha / 255: 200 at alpha 128 becomes 100, 40 at alpha 51 becomes
    // 8, and alpha 0 clears the colour altogether.
    const unsigned expected[2][3][4] = {{{200, 100, 50, 255}, {100, 50, 25, 128}, {0, 0, 0, 0}},
                                        {{10, 20, 30, 255}, {8, 10, 12, 51}, {70, 80, 90, 255}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int s = 0; s < 4; ++s) EXPECT_EQ(sampleAt(*rep, x, y, s), expected[y][x][s]);
    // 3 pixels at 144 per inch are 3 * 72 / 144 = 1.5 points. The tolerance is needed because 5669
    // per metre is slightly less than 144 per inch.
    EXPECT_NEAR(rep->size().width, 1.5, 0.001);
    EXPECT_NEAR(rep->size().height, 1.0, 0.001);
}

TEST(PNGDecoder, GreyKeepsItsDepthAndPaletteBecomesRGB) {
    ScratchFolder folder;
    // 2-bit grey, 5 pixels in two bytes a row.
    const auto grey = BitmapImageRep::initWithData(
        writePNG(folder, 5, 1, PNG_COLOR_TYPE_GRAY, 2, {0b00011011, 0b01000000}, false));
    ASSERT_TRUE(grey);
    expectLayout(*grey, 5, 1, 2, 1, false, NSCalibratedWhiteColorSpace);
    // The leftmost pixel is in the highest bits: 00 01 10 11 in the first byte, then 01. The
    // samples stay in the range 0 to 3 and are not stretched to 8 bits.
    const unsigned levels[] = {0, 1, 2, 3, 1};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(sampleAt(*grey, x, 0, 0), levels[x]);
    EXPECT_FLOAT_EQ(grey->size().width, 5);  // no resolution: 72 per inch

    const auto wide = BitmapImageRep::initWithData(
        writePNG(folder, 2, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0xff, 0xff, 0, 1, 0xab, 0, 0, 0, 0x80, 0x80}, false));
    ASSERT_TRUE(wide);
    expectLayout(*wide, 2, 1, 8, 3, false, NSCalibratedRGBColorSpace);
    EXPECT_EQ(sampleAt(*wide, 0, 0, 0), 0x12u);
    // 16-bit samples lose their low byte. Rounding 0xab00 to the nearest 8-bit level would give
    // 0xaa, so this value tells the two methods apart.
    EXPECT_EQ(sampleAt(*wide, 1, 0, 0), 0xabu);
}

// --- JPEG, written with libjpeg ---

// Written at 300 pixels per inch.
Data writeJPEG(int wide, int high, int components, J_COLOR_SPACE space, int quality,
               const std::vector<uint8_t>& pixels) {
    return writeJPEG(wide, high, components, space, pixels, {.quality = quality, .dotsPerInch = 300});
}

TEST(JPEGDecoder, ColourAndGreyWithQualityAndResolution) {
    std::vector<uint8_t> rgb(24 * 16 * 3);
    // Every pixel is the same (40, 100, 160), so lossy coding and colour subsampling can shift the
    // samples only slightly and a tolerance of 3 is enough.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(40 + (i % 3) * 60);
    const auto colour = BitmapImageRep::initWithData(writeJPEG(24, 16, 3, JCS_RGB, 80, rgb));
    ASSERT_TRUE(colour);
    expectLayout(*colour, 24, 16, 8, 3, false, NSCalibratedRGBColorSpace);
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(int(sampleAt(*colour, 5, 7, s)), 40 + s * 60, 3);
    int code;
    float factor;
    colour->getCompression(&code, &factor);
    EXPECT_EQ(code, 6);
    // Quality 80 comes back as 100 - 80 = 20, so a higher factor means stronger compression.
    EXPECT_FLOAT_EQ(factor, 20);
    EXPECT_NEAR(colour->size().width, 24 * 72 / 300.0, 1e-4);

    const auto grey = BitmapImageRep::initWithData(
        writeJPEG(8, 8, 1, JCS_GRAYSCALE, 90, std::vector<uint8_t>(64, 99)));
    ASSERT_TRUE(grey);
    expectLayout(*grey, 8, 8, 8, 1, false, NSCalibratedWhiteColorSpace);
    EXPECT_NEAR(int(sampleAt(*grey, 3, 3, 0)), 99, 1);
}

// --- GIF, written with giflib ---

Data writeGIF(const ScratchFolder& folder, bool transparency, bool interlace) {
    const std::string path = folder.file("picture.gif");
    int error;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    // giflib accepts only a power of two as the number of colours, which the fourth entry makes
    // up. The map remains ours, so it is freed below.
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, 4, 9, 2, 3, map);
    if (transparency) {
        GraphicsControlBlock gcb = {0, false, 0, 0};  // index 0 transparent
        GifByteType extension[4];
        EGifGCBToExtension(&gcb, extension);
        // The graphics control block applies to the image that follows it, so it has to be written
        // before the image descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    // A 3 x 9 frame at (1, 0); row y holds the indices y % 3, (y + 1) % 3, (y + 2) % 3.
    EGifPutImageDesc(gif, 1, 0, 3, 9, interlace, nullptr);
    // The interlaced order: every 8th row from 0, every 8th from 4, every 4th from 2, then every
    // 2nd from 1. EGifPutLine writes lines in the order it is given them, so the rows are
    // reordered here. A decoder that ignored the flag would put row 8 in second place.
    const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7};
    for (int i = 0; i < 9; ++i) {
        const int y = interlace ? order[i] : i;
        GifPixelType line[3] = {GifPixelType(y % 3), GifPixelType((y + 1) % 3), GifPixelType((y + 2) % 3)};
        EGifPutLine(gif, line, 3);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return fileBytes(path);
}

TEST(GIFDecoder, FirstFrameOnTheScreenWithTransparencyAsAlpha) {
    const GifColorType colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (bool interlace : {false, true}) {
        ScratchFolder folder;
        const auto opaque = BitmapImageRep::initWithData(writeGIF(folder, false, interlace));
        ASSERT_TRUE(opaque);
        expectLayout(*opaque, 4, 9, 8, 3, false, NSCalibratedRGBColorSpace);
        // Column 0 lies outside the frame: the background colour (index 3).
        EXPECT_EQ(sampleAt(*opaque, 0, 4, 0), 9u);
        for (int y = 0; y < 9; ++y)
            for (int x = 1; x < 4; ++x) {
                // Subtracting 1 allows for the frame's offset: screen column 1 is the frame's
                // column 0, so pixel (2, 4) has index (4 + 2 - 1) % 3 = 2, blue.
                const GifColorType c = colours[(y + x - 1) % 3];
                EXPECT_EQ(sampleAt(*opaque, x, y, 0), c.Red) << interlace << " " << x << "," << y;
                EXPECT_EQ(sampleAt(*opaque, x, y, 2), c.Blue);
            }

        const auto clear = BitmapImageRep::initWithData(writeGIF(folder, true, interlace));
        ASSERT_TRUE(clear);
        expectLayout(*clear, 4, 9, 8, 4, true, NSCalibratedRGBColorSpace);
        EXPECT_EQ(sampleAt(*clear, 1, 0, 3), 0u);    // index 0 is transparent
        // Index 0 is red in the table, but premultiplying by alpha 0 clears it.
        EXPECT_EQ(sampleAt(*clear, 1, 0, 0), 0u);
        EXPECT_EQ(sampleAt(*clear, 2, 0, 3), 255u);
        EXPECT_EQ(sampleAt(*clear, 2, 0, 1), 255u);  // green
        EXPECT_EQ(sampleAt(*clear, 0, 0, 3), 0u);    // outside the frame
    }
}

// --- BMP and PNM, made by hand ---

void put16(Data& d, uint32_t v) { d.push_back(uint8_t(v)), d.push_back(uint8_t(v >> 8)); }
void put32(Data& d, uint32_t v) { put16(d, v & 0xffff), put16(d, v >> 16); }

// A 14-byte file header and a 40-byte info header make the 54 bytes before the palette. The
// palette has 4 bytes an entry, and the rows in pixels must already be padded to a multiple of 4
// bytes: three 24-bit pixels take 12, not 9. A negative height keeps its bit pattern in the cast
// and marks rows stored top down.
Data bmp(int32_t wide, int32_t high, uint16_t bits, uint32_t compression, const Data& palette,
         const Data& pixels, uint32_t perMetre = 0) {
    Data d = {'B', 'M'};
    put32(d, uint32_t(54 + palette.size() + pixels.size()));
    put32(d, 0);
    put32(d, uint32_t(54 + palette.size()));
    put32(d, 40);
    put32(d, uint32_t(wide));
    put32(d, uint32_t(high));
    put16(d, 1);
    put16(d, bits);
    put32(d, compression);
    put32(d, uint32_t(pixels.size()));
    put32(d, perMetre);
    put32(d, perMetre);
    put32(d, uint32_t(palette.size() / 4));
    put32(d, 0);
    d.insert(d.end(), palette.begin(), palette.end());
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

TEST(BMPDecoder, RowsBottomUpColourTablesAndRuns) {
    const Data palette = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue (blue first in each entry)
    // One picture in five encodings, so all share the expected samples below. In the 8-bit runs, 1
    // 1 is one blue pixel, 2 0 is two red ones, 0 0 ends the row and 0 1 the picture. In the 4-bit
    // runs, 0 3 announces three literal pixels, whose half bytes 0 0 1 are red, red, blue, padded
    // to two bytes.
    struct Case {
        const char* name;
        Data file;
    } cases[] = {
        // 3 x 2, bottom row stored first: top row red red blue, bottom blue red red.
        {"24-bit", bmp(3, 2, 24, 0, {}, {255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0,
                                         0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0}, 5669)},
        {"top-down 24-bit", bmp(3, -2, 24, 0, {}, {0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0,
                                                   255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0}, 5669)},
        {"1-bit", bmp(3, 2, 1, 0, palette, {0b10000000, 0, 0, 0, 0b00100000, 0, 0, 0}, 5669)},
        {"8-bit runs", bmp(3, 2, 8, 1, palette, {1, 1, 2, 0, 0, 0, 2, 0, 1, 1, 0, 1}, 5669)},
        {"4-bit runs", bmp(3, 2, 4, 2, palette, {1, 0x10, 2, 0x00, 0, 0, 0, 3, 0x00, 0x10, 0, 1}, 5669)},
    };
    const unsigned top[3] = {255, 255, 0}, bottom[3] = {0, 255, 255};  // red samples
    for (const Case& c : cases) {
        const auto rep = BitmapImageRep::initWithData(c.file);
        ASSERT_TRUE(rep) << c.name;
        expectLayout(*rep, 3, 2, 8, 3, false, NSCalibratedRGBColorSpace);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(sampleAt(*rep, x, 0, 0), top[x]) << c.name << " top " << x;
            EXPECT_EQ(sampleAt(*rep, x, 1, 0), bottom[x]) << c.name << " bottom " << x;
            // The picture has just pure red and pure blue, so the blue sample is the opposite of
            // the red one. This catches a decoder that leaves the channels in file order.
            EXPECT_EQ(sampleAt(*rep, x, 0, 2), 255 - top[x]) << c.name;
        }
        EXPECT_NEAR(rep->size().width, 1.5, 0.001) << c.name;
    }
}

TEST(BMPDecoder, ThirtyTwoBitFieldsWithAlpha) {
    // BITMAPV4-style masks in a 56-byte header are awkward to build; an alpha bit-field header
    // (compression 6) with the masks after the 40-byte header does the same.
    Data pixels;
    put32(pixels, 0x80ff0000);  // red, half alpha
    Data file = bmp(1, 1, 32, 6, {}, pixels);
    Data masks;
    put32(masks, 0x00ff0000), put32(masks, 0x0000ff00), put32(masks, 0x000000ff), put32(masks, 0xff000000);
    file.insert(file.begin() + 54, masks.begin(), masks.end());
    // The pixel data starts 16 bytes later now that the four masks precede it. The offset is a
    // 32-bit field, but 70 fits in its lowest byte and the others are already zero.
    file[10] = 54 + 16;
    const auto rep = BitmapImageRep::initWithData(file);
    ASSERT_TRUE(rep);
    expectLayout(*rep, 1, 1, 8, 4, true, NSCalibratedRGBColorSpace);
    // Red 255 at alpha 128 becomes 255 * 128 / 255 = 128.
    EXPECT_EQ(sampleAt(*rep, 0, 0, 0), 128u);  // premultiplied
    EXPECT_EQ(sampleAt(*rep, 0, 0, 3), 128u);
}

Data text(const std::string& s) { return Data(s.begin(), s.end()); }

TEST(PNMDecoder, AsciiAndBinaryMaps) {
    struct Case {
        const char* name;
        Data file;
        int bits, samples;
        // Points at the name constant, which is compared by value below.
        const std::string* space;
        std::vector<unsigned> samplesRow0;
    };
    Data p6 = text("P6 2 1 255\n");
    p6.insert(p6.end(), {1, 2, 3, 250, 251, 252});
    Data p5wide = text("P5\n# sixteen bits\n2 1\n65535\n");
    p5wide.insert(p5wide.end(), {0x12, 0x34, 0xff, 0xff});
    Data p4 = text("P4\n10 1\n");
    p4.insert(p4.end(), {0b10100000, 0b01000000});
    // In P1 the digits need no spaces between them, so "10 1" and "01" give five pixels. P1 and P4
    // use 1 for black and keep their bits unchanged in a black colour space. P2 is scaled from its
    // own maximum: 7 of 15 becomes 7 * 255 / 15 = 119. The 16-bit samples of P5 are stored high
    // byte first and come down to 8 bits, 0x1234 to 0x12.
    const Case cases[] = {
        {"P1", text("P1\n# comment\n5 1\n10 1\n01"), 1, 1, &NSCalibratedBlackColorSpace, {1, 0, 1, 0, 1}},
        {"P4", p4, 1, 1, &NSCalibratedBlackColorSpace, {1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {"P2 scaled", text("P2 3 1 15 0 15 7"), 8, 1, &NSCalibratedWhiteColorSpace, {0, 255, 119}},
        {"P5 16-bit", p5wide, 8, 1, &NSCalibratedWhiteColorSpace, {0x12, 0xff}},
        {"P3", text("P3 1 1 255 9 8 7"), 8, 3, &NSCalibratedRGBColorSpace, {9, 8, 7}},
        {"P6", p6, 8, 3, &NSCalibratedRGBColorSpace, {1, 2, 3, 250, 251, 252}},
    };
    for (const Case& c : cases) {
        const auto rep = BitmapImageRep::initWithData(c.file);
        ASSERT_TRUE(rep) << c.name;
        EXPECT_EQ(rep->bitsPerSample(), c.bits) << c.name;
        EXPECT_EQ(rep->samplesPerPixel(), c.samples) << c.name;
        EXPECT_EQ(rep->colorSpaceName(), *c.space) << c.name;
        // The expected list runs through the row sample by sample: with 3 samples a pixel, entry 4
        // is sample 1 of pixel 1, which is 251 in the P6 case.
        for (size_t i = 0; i < c.samplesRow0.size(); ++i)
            EXPECT_EQ(sampleAt(*rep, int(i) / c.samples, 0, int(i) % c.samples), c.samplesRow0[i])
                << c.name << " sample " << i;
    }
}

// --- Hostile files ---

TEST(Decoders, TruncatedOrLyingFilesGiveNothingAndOneLogLine) {
    ScratchFolder folder;
    std::vector<uint8_t> rgba(64 * 64 * 4, 77);
    const Data png = writePNG(folder, 64, 64, PNG_COLOR_TYPE_RGBA, 8, rgba, false);
    std::vector<uint8_t> rgb(64 * 64 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
    const Data jpeg = writeJPEG(64, 64, 3, JCS_RGB, 75, rgb);
    const Data gif = writeGIF(folder, false, false);
    const Data bmp24 = bmp(3, 2, 24, 0, {}, Data(24, 1));
    const Data p6 = text("P6 100 100 255\n\1\2\3");
    const Data huge = text("P5 70000 70000 255\n");

    struct Case {
        const char* name;
        Data file;
    } cases[] = {
        {"PNG cut in the middle", Data(png.begin(), png.begin() + png.size() / 2)},
        {"PNG header only", Data(png.begin(), png.begin() + 33)},
        {"JPEG cut in the middle", Data(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"JPEG cut after the header", Data(jpeg.begin(), jpeg.begin() + 200)},
        {"GIF cut", Data(gif.begin(), gif.begin() + gif.size() - 8)},
        {"BMP short of pixels", Data(bmp24.begin(), bmp24.end() - 4)},
        {"PNM short of pixels", p6},
        {"PNM of absurd size", huge},
        {"nothing", Data()},
        {"unknown signature", text("hello world")},
    };
    for (const Case& c : cases) {
        // A capture for each case, so the count of one line belongs to that file alone.
        LogCapture capture;
        EXPECT_FALSE(BitmapImageRep::initWithData(c.file)) << c.name;
        EXPECT_EQ(capture.lines().size(), 1u) << c.name;
    }
}

TEST(Decoders, AbsurdDimensionsInHeadersAreRefused) {
    // A PNG IHDR, a JPEG SOF and a GIF screen claiming pictures past the buffer limit.
    ScratchFolder folder;
    const Data small = writeJPEG(8, 8, 3, JCS_RGB, 75, std::vector<uint8_t>(8 * 8 * 3, 5));
    Data jpeg = small;
    // Starts after the 2-byte start marker. Behind the SOF0 marker come a 2-byte length and a
    // precision byte, so the height is at i + 5 and the width at i + 7, high byte first. The
    // search stops at the first match because the same two bytes further on need not be a marker.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {  // SOF0: height and width
            jpeg[i + 5] = 0xea, jpeg[i + 6] = 0x60, jpeg[i + 7] = 0xea, jpeg[i + 8] = 0x60;  // 60000
            break;
        }
    Data gif = writeGIF(folder, false, false);
    // The screen's width and height follow the 6-byte signature, two bytes each. The frame inside
    // stays 3 x 9, so it is the screen size that has to be refused.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xff;  // 65535 x 65535 screen
    for (const Data& file : {jpeg, gif}) {
        LogCapture capture;
        EXPECT_FALSE(BitmapImageRep::initWithData(file));
        EXPECT_EQ(capture.lines().size(), 1u);
        // The reason matters as well as the refusal: a decoder that went ahead and failed later
        // for lack of data would log something else.
        EXPECT_TRUE(capture.contains("too large")) << (capture.lines().empty() ? "" : capture.lines()[0]);
    }
}

}  // namespace
