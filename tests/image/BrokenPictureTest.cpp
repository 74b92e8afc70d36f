// Pictures whose data is missing or broken, or whose size would cost far more memory than the
// file could justify: refused with one log line, before the memory is spent, while the
// ordinary files of the same kinds still read.
#include <cstring>
#include <string>
#include <vector>

#include <png.h>
#include <tiffio.h>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Decoders.h"

namespace {

using Decoder = std::shared_ptr<BitmapImageRep> (*)(const Data&);

std::string onlyLine(const LogCapture& capture) {
    return capture.lines().size() == 1 ? capture.lines()[0] : "(" + std::to_string(capture.lines().size()) + " lines)";
}

Data reproducer(const std::string& name) {
    Data data;
    readFileContents(std::string(CLARIVO_SOURCE_DIR) + "/tests/fuzz/reproducers/" + name, &data);
    return data;
}

TEST(BrokenPicture, FoundByFuzzingAndRefusedBeforeTheMemoryIsSpent) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"gif/empty", "GIF picture not read"},
        {"png/huge-text-chunk.png", "PNG picture not read"},
        {"tiff/ycbcr-lzw-strip-garbage.tiff", "8205 x 43015 pixels is too large"},
        {"tiff/ycbcr-strips-missing.tiff", "the data ends early"},
        {"jpeg/progressive-cut-short.jpg", "14861 x 22529 pixels is too large"},
        {"bmp/rle-tall.bmp", "13 x 26000000 pixels is too large"},
        {"bmp/rle-wide-sum-over-budget.bmp", "16777215 x 16 pixels is too large"},
    };
    for (const Case& c : cases) {
        const Data data = reproducer(c.file);
        ASSERT_TRUE(!data.empty() || std::strcmp(c.file, "gif/empty") == 0) << c.file;
        LogCapture capture;
        const std::string kind(c.file, std::strchr(c.file, '/'));
        const Decoder decode = kind == "gif" ? decodeGIF : kind == "png" ? decodePNG
                             : kind == "tiff" ? decodeTIFF : kind == "jpeg" ? decodeJPEG : decodeBMP;
        EXPECT_FALSE(decode(data)) << c.file;
        EXPECT_NE(onlyLine(capture).find(c.reason), std::string::npos) << c.file << ": " << onlyLine(capture);
    }
}

// --- JPEG: a scan that breaks off is the truncation it looks like ---

// The file with its last scan cut after half its entropy-coded bytes, then the end marker.
Data breakLastScan(const Data& jpeg) {
    size_t scan = 0;
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xda) scan = i;
    const size_t data = scan + 2 + (size_t(jpeg[scan + 2]) << 8 | jpeg[scan + 3]);
    Data out(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(data + (jpeg.size() - 2 - data) / 2));
    out.insert(out.end(), {0xff, 0xd9});
    return out;
}

TEST(BrokenPicture, AJPEGWhoseScanBreaksOffIsRefused) {
    std::vector<uint8_t> pixels(64 * 48 * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / 97);
    for (bool progressive : {false, true}) {
        const Data whole = writeJPEG(64, 48, 3, JCS_RGB, pixels, {.progressive = progressive});
        {
            LogCapture capture;
            ASSERT_TRUE(decodeJPEG(whole)) << progressive;
        }
        LogCapture capture;
        EXPECT_FALSE(decodeJPEG(breakLastScan(whole))) << progressive;
        EXPECT_NE(onlyLine(capture).find("the data ends early"), std::string::npos)
            << progressive << ": " << onlyLine(capture);
    }
}

// --- PNG: chunks we never use are skipped, whatever length they claim ---

void appendPNG(png_structp png, png_bytep bytes, size_t length) {
    auto* out = static_cast<Data*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

// A 3 x 2 grey PNG with a text chunk of each kind before the pixels.
Data pngWithTexts() {
    Data out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPNG, nullptr);
    png_set_IHDR(png, info, 3, 2, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text texts[3] = {};
    const int kinds[3] = {PNG_TEXT_COMPRESSION_NONE, PNG_TEXT_COMPRESSION_zTXt, PNG_ITXT_COMPRESSION_NONE};
    for (int i = 0; i < 3; ++i) {
        texts[i].compression = kinds[i];
        texts[i].key = const_cast<char*>("Comment");
        texts[i].text = const_cast<char*>("made for a test");
    }
    png_set_text(png, info, texts, 3);
    png_write_info(png, info);
    png_byte rows[2][3] = {{0, 100, 200}, {50, 150, 250}};
    for (auto& row : rows) png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(BrokenPicture, PNGTextChunksAreSkippedUnread) {
    const Data png = pngWithTexts();
    LogCapture capture;
    const auto rep = decodePNG(png);
    ASSERT_TRUE(rep) << onlyLine(capture);
    EXPECT_EQ(sampleAt(*rep, 2, 1, 0), 250u);
    EXPECT_TRUE(capture.lines().empty()) << onlyLine(capture);
}

// --- TIFF: strips that cannot be read, or cannot all be in the file ---

// A little-endian TIFF of one strip of 8-bit RGB or YCbCr (1 x 1 subsampling) with the strip's
// bytes as given; stripBytes is what the file claims the strip holds.
Data oneStripTIFF(uint32_t wide, uint32_t high, uint16_t compression, uint16_t photometric,
                  const Data& strip, uint32_t stripBytes) {
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t entries = 11, bitsAt = 8 + 2 + 12 * entries + 4, stripAt = bitsAt + 6;
    const Entry table[entries] = {
        {256, 4, 1, wide}, {257, 4, 1, high}, {258, 3, 3, bitsAt}, {259, 3, 1, compression},
        {262, 3, 1, photometric}, {273, 4, 1, stripAt}, {277, 3, 1, 3}, {278, 4, 1, high},
        {279, 4, 1, stripBytes}, {284, 3, 1, 1}, {530, 3, 2, 1 | 1 << 16}};
    Data d = {'I', 'I', 42, 0};
    auto put = [&d](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) d.push_back(uint8_t(value >> (8 * i)));
    };
    put(8, 4);
    put(entries, 2);
    for (const Entry& e : table) {
        put(e.tag, 2), put(e.type, 2), put(e.count, 4);
        if (e.type == 3 && e.count == 1) put(e.value, 2), put(0, 2);
        else put(e.value, 4);
    }
    put(0, 4);
    put(8, 2), put(8, 2), put(8, 2);
    d.insert(d.end(), strip.begin(), strip.end());
    return d;
}

TEST(BrokenPicture, TIFFStripsThatCannotBeReadRefuseThePicture) {
    const uint32_t wide = 16, high = 8;
    Data pixels(wide * high * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 5);
    const uint32_t size = uint32_t(pixels.size());
    const Data garbage(40, 0xa5);
    const Data half(pixels.begin(), pixels.begin() + size / 2);
    struct Case {
        const char* name;
        Data file;
        const char* reason;  // nullptr: the picture reads
    } cases[] = {
        {"uncompressed YCbCr", oneStripTIFF(wide, high, COMPRESSION_NONE, PHOTOMETRIC_YCBCR, pixels, size), nullptr},
        {"uncompressed RGB", oneStripTIFF(wide, high, COMPRESSION_NONE, PHOTOMETRIC_RGB, pixels, size), nullptr},
        // Through libtiff's RGBA reader, which by itself only logs strips it cannot decode.
        {"YCbCr LZW of garbage", oneStripTIFF(wide, high, COMPRESSION_LZW, PHOTOMETRIC_YCBCR, garbage, 40), "corrupt data"},
        {"uncompressed YCbCr cut short", oneStripTIFF(wide, high, COMPRESSION_NONE, PHOTOMETRIC_YCBCR, half, size), "the data ends early"},
        {"uncompressed RGB cut short", oneStripTIFF(wide, high, COMPRESSION_NONE, PHOTOMETRIC_RGB, half, size), "the data ends early"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        const auto rep = decodeTIFF(c.file);
        if (!c.reason) {
            ASSERT_TRUE(rep) << c.name << ": " << onlyLine(capture);
            EXPECT_EQ(rep->pixelsWide(), int(wide)) << c.name;
            continue;
        }
        EXPECT_FALSE(rep) << c.name;
        EXPECT_NE(onlyLine(capture).find(c.reason), std::string::npos) << c.name << ": " << onlyLine(capture);
    }
}

}  // namespace
