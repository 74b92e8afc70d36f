/*
 * Writes small TIFF files with libtiff, one for each row of a table of layouts, and checks that
 * the bitmaps decoded from them have the expected description and samples. fileSample is the
 * single source of the table's pixel values: packRow and writeTIFF put them into the file, and
 * expectedSample derives from them what the decoder must give. A second route compares
 * decodeTIFFAtPath, with pixels and with tags alone, to decoding the same file's bytes. The
 * remaining tests cover YCbCr, JPEG factors and damaged files. The files live in a ScratchFolder,
 * so a path is usable only while that object exists.
 */
#include <tiffio.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/Decoders.h"
#include "tests/support/ScopedThreadCount.h"

namespace {

// Colours of associated files must come through unchanged; those of unassociated files are
// expected multiplied by alpha.
enum Alpha { noAlpha, associated, unassociated };

// samples includes the alpha sample, which comes last: rgba8assoc has four and cmyka8 five.
struct Layout {
    // Serves as file name and as test name suffix, so it must be unique and keep to the letters,
    // digits and underscores GoogleTest accepts.
    const char* name;
    uint16_t photometric, bits, samples;
    bool separate;
    Alpha alpha;
    bool tiled;
    uint16_t compression;
    // A pointer, so that building the table does not depend on the global string being constructed
    // first; the string is read when a test runs.
    const std::string* expectedSpace;
};

// At 1 bit a row fills two bytes and five bits of a third; 19 rows make four strips of four rows
// and one of three.
constexpr uint32_t width = 21, height = 19;  // odd, and more than one 16 x 16 tile

// The file's sample s of pixel (x, y).
unsigned fileSample(const Layout& l, uint32_t x, uint32_t y, int s) {
    const unsigned maximum = (1u << l.bits) - 1;
    // Alpha cycles through full, zero and a third: with 8 bits, 255 at (0, 0), 0 at (1, 0) and 85
    // at (2, 0).
    if (l.alpha != noAlpha && s == l.samples - 1)
        return (x + y) % 3 == 0 ? maximum : (x + y) % 3 == 1 ? 0 : maximum / 3;
    // The mask applies to the whole product. Without the factor 263 the 16-bit values would stay
    // below 1100 and their high bytes, the part the bitmap keeps, between 0 and 4. With it, sample
    // 0 of pixel (1, 0) is 40 * 263 = 10520, high byte 41.
    return (x * 37 + y * 11 + unsigned(s) * 71 + 3) * (l.bits == 16 ? 263 : 1) & maximum;
}

// The channel offset makes the three colours of an index differ: index 1 gives 0x1003 in red and
// 0x42cb in green, of which the bitmap keeps 0x10 and 0x42.
uint16_t paletteEntry(int channel, unsigned index) {
    return uint16_t((index * 4099 + unsigned(channel) * 13000) & 0xffff);
}

// Packs samples of one plane's row, most significant bits first (16-bit in native order).
std::vector<uint8_t> packRow(const Layout& l, uint32_t count, uint32_t x0, uint32_t y, int plane) {
    // A row of a separate file holds one sample per pixel, picked by plane; otherwise k runs over
    // the samples and plane is ignored.
    const int perPixel = l.separate ? 1 : l.samples;
    // Rounded up because rows start on a byte: 21 pixels of rgb4 take 252 bits, so 32 bytes. The
    // zero fill is needed, as samples below 8 bits are or-ed in.
    std::vector<uint8_t> row((size_t(count) * perPixel * l.bits + 7) / 8);
    size_t bit = 0;
    for (uint32_t x = x0; x < x0 + count; ++x)
        for (int k = 0; k < perPixel; ++k, bit += l.bits) {
            // Tiles at the right and bottom edges reach past the picture: the one at x = 16 has
            // real pixels up to 20 and zeros from 21 to 31.
            const unsigned v = x < width && y < height ? fileSample(l, x, y, l.separate ? plane : k) : 0;
            if (l.bits == 16) {
                const uint16_t v16 = uint16_t(v);
                memcpy(&row[bit / 8], &v16, 2);
            } else if (l.bits == 8) {
                row[bit / 8] = uint8_t(v);
            } else {
                // The first sample goes to the high end: 4-bit samples shift by 4, then 0. Depths
                // of 1, 2 and 4 divide 8, so no sample straddles two bytes.
                row[bit / 8] |= uint8_t(v << (8 - l.bits - bit % 8));
            }
        }
    return row;
}

// Returns the file's bytes and also leaves the file in the folder under the layout's name, where
// the path-based test opens it.
Data writeTIFF(const Layout& l, const ScratchFolder& folder) {
    const std::string path = folder.file(std::string(l.name) + ".tiff");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    // Depth and sample count precede the tags that depend on them: libtiff takes the colour map's
    // length from the depth and checks the number of extra samples against the count.
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, l.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, l.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, l.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, l.compression);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, l.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    // Unequal resolutions make swapped axes show: 21 pixels at 144 per inch are 10.5 points, 19 at
    // 36 per inch are 38.
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 144.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 36.0f);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (l.alpha != noAlpha) {
        const uint16_t type = l.alpha == associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &type);
    }
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        // libtiff reads 2^bits entries from each array, so each must be that long: 4 for
        // tiledPalette2, 256 for palette8.
        std::vector<uint16_t> map[3];
        for (int c = 0; c < 3; ++c)
            for (unsigned i = 0; i < (1u << l.bits); ++i) map[c].push_back(paletteEntry(c, i));
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
    const int planes = l.separate ? l.samples : 1;
    if (l.tiled) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        for (int p = 0; p < planes; ++p)
            for (uint32_t ty = 0; ty < height; ty += 16)
                for (uint32_t tx = 0; tx < width; tx += 16) {
                    // A tile is always 16 full rows; in the lower tiles packRow gives zeros for
                    // rows 19 to 31.
                    std::vector<uint8_t> tile;
                    for (uint32_t r = 0; r < 16; ++r) {
                        const auto row = packRow(l, 16, tx, ty + r, p);
                        tile.insert(tile.end(), row.begin(), row.end());
                    }
                    TIFFWriteTile(tiff, tile.data(), tx, ty, 0, uint16_t(p));
                }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
        // One plane is finished before the next begins and rows go from top to bottom, since
        // libtiff cannot go back within a compressed strip.
        for (int p = 0; p < planes; ++p)
            for (uint32_t y = 0; y < height; ++y) {
                auto row = packRow(l, width, 0, y, p);
                TIFFWriteScanline(tiff, row.data(), y, uint16_t(p));
            }
    }
    // Closing writes the directory, so the file can be read back only after this.
    TIFFClose(tiff);
    Data data;
    readFileContents(path, &data);
    return data;
}

// What the bitmap must hold for sample s of pixel (x, y).
unsigned expectedSample(const Layout& l, uint32_t x, uint32_t y, int s) {
    if (l.photometric == PHOTOMETRIC_PALETTE) return paletteEntry(s, fileSample(l, x, y, 0)) >> 8;
    // 16-bit samples are expected as their high byte, which makes the maximum 255 for them too.
    const unsigned shift = l.bits == 16 ? 8 : 0, maximum = ((1u << l.bits) - 1) >> shift;
    unsigned v = fileSample(l, x, y, s) >> shift;
    if (l.alpha == unassociated && s != l.samples - 1) {
        const unsigned a = fileSample(l, x, y, l.samples - 1) >> shift;
        // Rounds to the nearest value: in rgba8unassoc, pixel (2, 0) has red 77 and alpha 85,
        // giving (77 * 85 + 127) / 255 = 26.
        v = (v * a + maximum / 2) / maximum;
    }
    return v;
}

// White-is-zero rows expect a black colour space with the samples as stored, not inverted ones.
const Layout layouts[] = {
    {"rgb8", PHOTOMETRIC_RGB, 8, 3, false, noAlpha, false, COMPRESSION_NONE, &NSCalibratedRGBColorSpace},
    {"rgb8planar", PHOTOMETRIC_RGB, 8, 3, true, noAlpha, false, COMPRESSION_NONE, &NSCalibratedRGBColorSpace},
    {"rgb16", PHOTOMETRIC_RGB, 16, 3, false, noAlpha, false, COMPRESSION_LZW, &NSCalibratedRGBColorSpace},
    {"rgba8assoc", PHOTOMETRIC_RGB, 8, 4, false, associated, false, COMPRESSION_NONE, &NSCalibratedRGBColorSpace},
    {"rgba8unassoc", PHOTOMETRIC_RGB, 8, 4, false, unassociated, false, COMPRESSION_LZW, &NSCalibratedRGBColorSpace},
    {"rgba16unassocPlanar", PHOTOMETRIC_RGB, 16, 4, true, unassociated, false, COMPRESSION_NONE, &NSCalibratedRGBColorSpace},
    {"rgb4", PHOTOMETRIC_RGB, 4, 3, false, noAlpha, false, COMPRESSION_NONE, &NSCalibratedRGBColorSpace},
    {"grey1", PHOTOMETRIC_MINISBLACK, 1, 1, false, noAlpha, false, COMPRESSION_NONE, &NSCalibratedWhiteColorSpace},
    {"grey2", PHOTOMETRIC_MINISBLACK, 2, 1, false, noAlpha, false, COMPRESSION_NONE, &NSCalibratedWhiteColorSpace},
    {"grey4", PHOTOMETRIC_MINISBLACK, 4, 1, false, noAlpha, false, COMPRESSION_ADOBE_DEFLATE, &NSCalibratedWhiteColorSpace},
    {"grey8", PHOTOMETRIC_MINISBLACK, 8, 1, false, noAlpha, false, COMPRESSION_PACKBITS, &NSCalibratedWhiteColorSpace},
    {"grey16", PHOTOMETRIC_MINISBLACK, 16, 1, false, noAlpha, false, COMPRESSION_NONE, &NSCalibratedWhiteColorSpace},
    {"whiteIsZero1", PHOTOMETRIC_MINISWHITE, 1, 1, false, noAlpha, false, COMPRESSION_CCITTFAX4, &NSCalibratedBlackColorSpace},
    {"whiteIsZero8", PHOTOMETRIC_MINISWHITE, 8, 1, false, noAlpha, false, COMPRESSION_NONE, &NSCalibratedBlackColorSpace},
    {"greyAlpha2unassoc", PHOTOMETRIC_MINISBLACK, 2, 2, false, unassociated, false, COMPRESSION_NONE, &NSCalibratedWhiteColorSpace},
    {"greyAlpha8planar", PHOTOMETRIC_MINISBLACK, 8, 2, true, associated, false, COMPRESSION_NONE, &NSCalibratedWhiteColorSpace},
    {"cmyk8", PHOTOMETRIC_SEPARATED, 8, 4, false, noAlpha, false, COMPRESSION_NONE, &NSDeviceCMYKColorSpace},
    {"cmyk8planar", PHOTOMETRIC_SEPARATED, 8, 4, true, noAlpha, false, COMPRESSION_LZW, &NSDeviceCMYKColorSpace},
    {"cmyka8", PHOTOMETRIC_SEPARATED, 8, 5, false, associated, false, COMPRESSION_NONE, &NSDeviceCMYKColorSpace},
    {"palette4", PHOTOMETRIC_PALETTE, 4, 1, false, noAlpha, false, COMPRESSION_NONE, &NSCalibratedRGBColorSpace},
    {"palette8", PHOTOMETRIC_PALETTE, 8, 1, false, noAlpha, false, COMPRESSION_LZW, &NSCalibratedRGBColorSpace},
    {"tiledRgb8", PHOTOMETRIC_RGB, 8, 3, false, noAlpha, true, COMPRESSION_LZW, &NSCalibratedRGBColorSpace},
    {"tiledGrey4", PHOTOMETRIC_MINISBLACK, 4, 1, false, noAlpha, true, COMPRESSION_NONE, &NSCalibratedWhiteColorSpace},
    {"tiledCmykPlanar", PHOTOMETRIC_SEPARATED, 8, 4, true, noAlpha, true, COMPRESSION_NONE, &NSDeviceCMYKColorSpace},
    {"tiledPalette2", PHOTOMETRIC_PALETTE, 2, 1, false, noAlpha, true, COMPRESSION_NONE, &NSCalibratedRGBColorSpace},
};

class TIFFLayouts : public testing::TestWithParam<Layout> {};

TEST_P(TIFFLayouts, KeepTheFileLayoutAndSamples) {
    const Layout& l = GetParam();
    ScratchFolder folder;
    const Data file = writeTIFF(l, folder);
    ASSERT_FALSE(file.empty());
    const auto rep = BitmapImageRep::initWithData(file);
    ASSERT_TRUE(rep);

    const bool palette = l.photometric == PHOTOMETRIC_PALETTE;
    EXPECT_EQ(rep->colorSpaceName(), *l.expectedSpace);
    // Only 16-bit and palette files change form: both come to 8 bits, and a palette index becomes
    // three samples.
    EXPECT_EQ(rep->bitsPerSample(), l.bits == 16 || palette ? 8 : l.bits);
    EXPECT_EQ(rep->samplesPerPixel(), palette ? 3 : l.samples);
    EXPECT_EQ(rep->hasAlpha(), l.alpha != noAlpha);
    EXPECT_EQ(rep->isPlanar(), l.separate);
    EXPECT_EQ(rep->pixelsWide(), int(width));
    EXPECT_EQ(rep->pixelsHigh(), int(height));
    // 144 by 36 pixels per inch.
    EXPECT_FLOAT_EQ(rep->size().width, width / 2.0f);
    EXPECT_FLOAT_EQ(rep->size().height, height * 2.0f);
    int compression;
    float factor;
    rep->getCompression(&compression, &factor);
    // The file's code is reported even where the writer takes no such code: grey8 gives PackBits,
    // 32773, for which TIFFRepresentationUsingCompression returns no data.
    EXPECT_EQ(compression, l.compression);

    // Counts every wrong sample but describes only the first five, so that a broken layout does
    // not flood the output.
    int mismatches = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int s = 0; s < rep->samplesPerPixel(); ++s)
                if (sampleAt(*rep, int(x), int(y), s) != expectedSample(l, x, y, s) && mismatches++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " sample " << s << ": "
                                  << sampleAt(*rep, int(x), int(y), s) << " not "
                                  << expectedSample(l, x, y, s);
    EXPECT_EQ(mismatches, 0);
}

// The layout, size in points and compression of two bitmaps agree.
void expectSameDescription(const BitmapImageRep& a, const BitmapImageRep& b) {
    EXPECT_EQ(a.colorSpaceName(), b.colorSpaceName());
    EXPECT_EQ(a.bitsPerSample(), b.bitsPerSample());
    EXPECT_EQ(a.samplesPerPixel(), b.samplesPerPixel());
    EXPECT_EQ(a.hasAlpha(), b.hasAlpha());
    EXPECT_EQ(a.isPlanar(), b.isPlanar());
    EXPECT_EQ(a.pixelsWide(), b.pixelsWide());
    EXPECT_EQ(a.pixelsHigh(), b.pixelsHigh());
    // Equal row lengths are also what lets the caller compare whole planes byte by byte, padding
    // included.
    EXPECT_EQ(a.bytesPerRow(), b.bytesPerRow());
    EXPECT_EQ(a.size().width, b.size().width);
    EXPECT_EQ(a.size().height, b.size().height);
    int codeA, codeB;
    float factorA, factorB;
    a.getCompression(&codeA, &factorA);
    b.getCompression(&codeB, &factorB);
    EXPECT_EQ(codeA, codeB);
    EXPECT_EQ(factorA, factorB);
}

// libtiff reading the file itself gives the bitmap of the bytes in memory; its tags alone give
// the same description without pixels.
void expectTheFileReadsAsItsBytes(const std::string& path) {
    Data bytes;
    ASSERT_TRUE(readFileContents(path, &bytes));
    std::shared_ptr<BitmapImageRep> inMemory;
    {
        // The reference is decoded on one thread; the scope ends before the file is read, which
        // then runs with the thread count the caller set.
        ScopedThreadCount serial(1);
        inMemory = BitmapImageRep::initWithData(bytes);
    }
    ASSERT_TRUE(inMemory);
    const auto fromFile = decodeTIFFAtPath(path, true);
    ASSERT_TRUE(fromFile);
    expectSameDescription(*fromFile, *inMemory);
    // Room for five planes, the largest number of samples in the table.
    uint8_t* a[5];
    uint8_t* b[5];
    fromFile->getBitmapDataPlanes(a);
    inMemory->getBitmapDataPlanes(b);
    // Widened before multiplying, so that the product is not computed in int.
    const size_t planeBytes = size_t(inMemory->bytesPerRow()) * inMemory->pixelsHigh();
    for (int p = 0; p < inMemory->numberOfPlanes(); ++p)
        EXPECT_TRUE(std::equal(a[p], a[p] + planeBytes, b[p])) << "plane " << p;
    const auto tags = decodeTIFFAtPath(path, false);
    ASSERT_TRUE(tags);
    expectSameDescription(*tags, *inMemory);
    tags->getBitmapDataPlanes(a);
    // With tags alone the description is complete but the first plane pointer is null.
    EXPECT_EQ(a[0], nullptr);
}

// writeTIFF is called here for the file it leaves behind; the path below must be built the same
// way as there.
TEST_P(TIFFLayouts, ReadFromTheFileOrByItsTagsAsFromItsBytes) {
    ScratchFolder folder;
    ASSERT_FALSE(writeTIFF(GetParam(), folder).empty());
    // Compressed strips are decoded on several threads at once, or on one.
    for (int threads : {1, 4}) {
        ScopedThreadCount count(threads);
        expectTheFileReadsAsItsBytes(folder.file(std::string(GetParam().name) + ".tiff"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TIFFLayouts, testing::ValuesIn(layouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TIFFDecoder, ConvertsLayoutsWithoutABitmapFormThroughRGBA) {
    // YCbCr without JPEG has no bitmap form of its own; libtiff's RGBA reader converts it.
    ScratchFolder folder;
    const std::string path = folder.file("ycbcr.tiff");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    // Without this tag libtiff assumes 2 x 2 subsampling; with 1, 1 each pixel has its own Y, Cb
    // and Cr, six bytes for a row of two.
    TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Chroma of 128 is neutral, so every pixel should convert to grey of about 128.
    uint8_t grey[2][6] = {{128, 128, 128, 128, 128, 128}, {128, 128, 128, 128, 128, 128}};
    for (uint32_t y = 0; y < 2; ++y) TIFFWriteScanline(tiff, grey[y], y, 0);
    TIFFClose(tiff);
    Data data;
    ASSERT_TRUE(readFileContents(path, &data));
    const auto rep = BitmapImageRep::initWithData(data);
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->colorSpaceName(), NSCalibratedRGBColorSpace);
    // RGBA has four samples, yet the bitmap must come out with three.
    EXPECT_EQ(rep->samplesPerPixel(), 3);
    EXPECT_EQ(rep->bitsPerSample(), 8);
    // Allows 2 for rounding in the colour conversion.
    EXPECT_NEAR(int(sampleAt(*rep, 1, 1, 1)), 128, 2);
}

}  // namespace

namespace {

// Failures are checked by log line as well as by result, so one capture spans the whole test and
// lines are counted relative to a remembered position.
TEST(TIFFDecoder, JPEGFactorsAndBrokenFilesReadFromTheFileAsFromTheBytes) {
    ScratchFolder folder;
    LogCapture capture;
    // Tables in the file's JPEGTables field, and tables in every strip.
    for (int tablesMode : {JPEGTABLESMODE_QUANT | JPEGTABLESMODE_HUFF, 0}) {
        // The mode is part of the name; the file with tables in every strip, jpeg0.tiff, is cut in
        // half further down.
        const std::string path = folder.file("jpeg" + std::to_string(tablesMode) + ".tiff");
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 40);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 32);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        // The JPEG settings exist in libtiff only once the compression is JPEG, so they must
        // follow that tag.
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 60);
        TIFFSetField(tiff, TIFFTAG_JPEGTABLESMODE, tablesMode);
        // Two strips; JPEG works in blocks of 8 rows, so the strip height has to be a multiple of
        // 8.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
        for (uint32_t y = 0; y < 32; ++y) {
            std::vector<uint8_t> row(40);
            for (uint32_t x = 0; x < 40; ++x) row[x] = uint8_t(x * 5 + y * 3);
            TIFFWriteScanline(tiff, row.data(), y, 0);
        }
        TIFFClose(tiff);
        SCOPED_TRACE(path);
        expectTheFileReadsAsItsBytes(path);
        int code;
        float factor;
        decodeTIFFAtPath(path, false)->getCompression(&code, &factor);
        // The file's tag holds 7, libtiff's COMPRESSION_JPEG, but the bitmap reports 6. The factor
        // runs opposite to libjpeg's quality: 60 reads as 40.
        EXPECT_EQ(code, 6);
        EXPECT_NEAR(factor, 40, 1);
    }
    // A file cut short fails alike, with the same reason in the log (libtiff words its own
    // message a little differently when it reads the file itself); and so does one whose
    // strips, decoded on several threads or on one, end early.
    for (int threads : {1, 4}) {
        ScopedThreadCount count(threads);
        Data lzw = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 2000, 64, 8, 3, false, false,
                                                            NSCalibratedRGBColorSpace, 0, 0)
                       ->TIFFRepresentationUsingCompression(5, 0);
        // Four strips of 16 rows before the directory: keep the directory, spoil the strips.
        uint32_t directory;
        // Bytes 4 to 7 of a TIFF header hold the directory's offset.
        memcpy(&directory, lzw.data() + 4, 4);
        // Zeroes the second half of the strip data: with the directory at 1008, bytes 508 to 1007.
        // The tags still parse, so the failure has to come from decoding the strips.
        std::fill(lzw.begin() + 8 + long(directory - 8) / 2, lzw.begin() + long(directory), uint8_t(0));
        const size_t lines = capture.lines().size();
        EXPECT_FALSE(BitmapImageRep::initWithData(lzw)) << threads << " threads";
        // One line for the whole picture, however many strips or threads fail.
        ASSERT_EQ(capture.lines().size(), lines + 1);
        EXPECT_EQ(capture.lines().back().rfind("TIFF picture not read: corrupt data", 0), 0u) << capture.lines().back();
    }
    Data whole;
    ASSERT_TRUE(readFileContents(folder.file("jpeg0.tiff"), &whole));
    // libtiff writes the directory on closing, behind the strips, so the first half of the file
    // lacks its end.
    const Data half(whole.begin(), whole.begin() + long(whole.size() / 2));
    ASSERT_TRUE(writeFileAtomically(folder.file("half.tiff"), half));
    const size_t before = capture.lines().size();
    EXPECT_FALSE(BitmapImageRep::initWithData(half));
    EXPECT_FALSE(decodeTIFFAtPath(folder.file("half.tiff"), true));
    ASSERT_EQ(capture.lines().size(), before + 2);
    // The reason is the text before the parenthesis that holds libtiff's own message; only this
    // part must agree between the two lines.
    const std::string reason = capture.lines()[before].substr(0, capture.lines()[before].find(" ("));
    EXPECT_EQ(capture.lines()[before + 1].rfind(reason + " (", 0), 0u) << capture.lines()[before + 1];
    // Keeps the comparison above from passing on some unrelated text that both lines share.
    EXPECT_NE(reason.find("not read"), std::string::npos) << reason;
}

}  // namespace
