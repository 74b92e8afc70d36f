/*
 * Checks the JPEG writers through the files they produce. headerSegments splits a file into its
 * marker segments, so that tests can read component counts and sampling from the frame header,
 * while djpeg decodes the pixels for comparison with expectedSamples. LogCapture objects, made
 * before the calls they watch, catch the library's warnings and refusals. The last tests compare
 * dataForBitmap with direct calls of the writers for each export code, and compare two memory
 * layouts of the same picture.
 */
#include "export/EPSWriter.h"
#include "export/ExportTypes.h"
#include "export/JPEGOutput.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

#include "tests/export/ExportTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Segment {
    int marker;
    Data body;  // without the length bytes
};

// The marker segments from the start of the file up to and including the scan header.
std::vector<Segment> headerSegments(const Data& jpeg) {
    std::vector<Segment> segments;
    // Skips the two bytes FF D8 that start the file and carry no length.
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        int marker = jpeg[at + 1];
        // The length is big-endian and counts its own two bytes but not the marker: 0x00 0x10
        // means 16, so a body of 14 bytes.
        size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        // A length below 2 or a segment running past the end stops the walk, and the segments
        // found so far are answered.
        if (length < 2 || at + 2 + length > jpeg.size()) break;
        segments.push_back({marker, Data(jpeg.begin() + ptrdiff_t(at + 4), jpeg.begin() + ptrdiff_t(at + 2 + length))});
        // Compressed data follows the scan header without length fields, so the walk cannot go on
        // from there.
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    return segments;
}

// Answers the first match as a pointer into the vector, or null. The vector must outlive it, which
// is why callers keep the segments in a local variable.
const Segment* find(const std::vector<Segment>& segments, int marker) {
    for (const Segment& s : segments)
        if (s.marker == marker) return &s;
    return nullptr;
}

// The component count of the frame header, baseline or extended; 0 without one.
int frameComponents(const Data& jpeg) {
    // The frame body holds one byte of precision, two of height, two of width and then the
    // component count, hence index 5 and the minimum size of 6.
    for (const Segment& s : headerSegments(jpeg))
        if ((s.marker == 0xC0 || s.marker == 0xC1) && s.body.size() >= 6) return s.body[5];
    return 0;
}

// Draws the same stripes for either polarity. The loop runs over bytesPerRow, which the bitmap
// chooses because 0 is passed, so any padding is filled too.
std::shared_ptr<BitmapImageRep> oneBitGrey(const std::string& space, bool setBitsAreDark) {
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 40, 24, 1, 1, false, false, space, 0, 0);
    for (int y = 0; y < 24; ++y)
        for (int i = 0; i < bitmap->bytesPerRow(); ++i) {
            // The four dark bits move right by one per row, 0xF0, 0x78, 0x3C, 0x1E, and then start
            // again.
            uint8_t dark = static_cast<uint8_t>(0xF0 >> (y % 4));  // diagonal stripes
            bitmap->bitmapData()[y * bitmap->bytesPerRow() + i] = setBitsAreDark ? dark : uint8_t(~dark);
        }
    return bitmap;
}

// The samples are not set here; the tests that use it check only whether data comes back.
std::shared_ptr<BitmapImageRep> greyBitmap(int w, int h) {
    return BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, 8, 1, false, false,
                                                    NSDeviceWhiteColorSpace, 0, 0);
}

}  // namespace

TEST(JPEGOutput, JFIFFileFromAnRGBBitmap) {
    auto bitmap = smoothBitmap(77, 50, 3, false, NSDeviceRGBColorSpace);
    Data jfif = writeJFIFJpgQFactor(*bitmap, 75);
    const Data start = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00};
    // Must stop the test on failure, since the ranges below reach 11 bytes from the start and 2
    // back from the end.
    ASSERT_GT(jfif.size(), start.size() + 2);
    EXPECT_EQ(Data(jfif.begin(), jfif.begin() + 11), start);
    EXPECT_EQ(Data(jfif.end() - 2, jfif.end()), (Data{0xFF, 0xD9}));

    std::vector<Segment> segments = headerSegments(jfif);
    const Segment* app0 = find(segments, 0xE0);
    ASSERT_TRUE(app0);
    // Version 1.01, density unit 0, density 1 × 1, no thumbnail.
    EXPECT_EQ(Data(app0->body.begin() + 5, app0->body.end()), (Data{1, 1, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_FALSE(find(segments, 0xFE)) << "no comment";
    EXPECT_FALSE(find(segments, 0xEE)) << "no Adobe marker";
    const Segment* frame = find(segments, 0xC0);
    ASSERT_TRUE(frame) << "baseline";
    ASSERT_EQ(frame->body[5], 3);
    // Components follow the count from index 6 with three bytes each: identifier, sampling, table.
    // So the sampling bytes are at 7, 10 and 13, and 0x22 against 0x11 means colour at half
    // resolution both ways.
    EXPECT_EQ(frame->body[7], 0x22) << "Y sampled 2 × 2";
    EXPECT_EQ(frame->body[10], 0x11);
    EXPECT_EQ(frame->body[13], 0x11);

    EXPECT_LE(largestDifference(decodeWithDjpeg(jfif), expectedSamples(*bitmap)), jpegTolerance);
}

// Alpha never becomes a component: grey with alpha has two samples but one component, and RGB with
// alpha has four but three.
TEST(JPEGOutput, ComponentsFollowTheColourSpace) {
    struct Case {
        const char* name;
        int samplesPerPixel;
        bool hasAlpha;
        const std::string& space;
        int components;
    };
    const Case cases[] = {
        {"grey", 1, false, NSCalibratedWhiteColorSpace, 1},
        {"grey alpha", 2, true, NSDeviceWhiteColorSpace, 1},
        {"black grey", 1, false, NSCalibratedBlackColorSpace, 1},
        {"rgb alpha", 4, true, NSCalibratedRGBColorSpace, 3},
    };
    for (const Case& c : cases) {
        auto bitmap = smoothBitmap(60, 33, c.samplesPerPixel, c.hasAlpha, c.space);
        Data jfif = writeJFIFJpgQFactor(*bitmap, 75);
        EXPECT_EQ(frameComponents(jfif), c.components) << c.name;
        Raster decoded = decodeWithDjpeg(jfif);
        // Also guards the channel count, because rasters of different shape differ by 256, far
        // above the tolerance.
        EXPECT_LE(largestDifference(decoded, expectedSamples(*bitmap)), jpegTolerance) << c.name;
    }
}

// Only the headers are compared, since decodeWithDjpeg answers grey or RGB. Alpha is the fifth
// sample and must not show up among the four components.
TEST(JPEGOutput, CMYKIsStoredUnconvertedInAJFIFFile) {
    auto bitmap = smoothBitmap(50, 20, 5, true, NSDeviceCMYKColorSpace);
    Data jfif = writeJFIFJpgQFactor(*bitmap, 75);
    std::vector<Segment> segments = headerSegments(jfif);
    EXPECT_TRUE(find(segments, 0xE0));
    EXPECT_FALSE(find(segments, 0xEE)) << "no Adobe colour transform";
    const Segment* frame = find(segments, 0xC0);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->body[5], 4);
    // Sampling bytes at 7, 10, 13 and 16: unlike the colour of RGB pictures, no component is
    // reduced.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(frame->body[7 + 3 * c], 0x11) << "component " << c;
}

// The bitmaps hold opposite bits, 0x0F and 0xF0 in the first row, yet show the same picture. The
// files can only match if the black-based samples are inverted on the way.
TEST(JPEGOutput, BlackBasedGreyIsNotANegative) {
    Data white = writeJFIFJpgQFactor(*oneBitGrey(NSDeviceWhiteColorSpace, false), 75);
    Data black = writeJFIFJpgQFactor(*oneBitGrey(NSDeviceBlackColorSpace, true), 75);
    // Two refused pictures would be equal as well, so one must be shown to have data.
    ASSERT_FALSE(white.empty());
    EXPECT_EQ(black, white);
}

TEST(JPEGOutput, QualityIsClampedByTheLibrary) {
    auto bitmap = smoothBitmap(30, 30, 3, false, NSDeviceRGBColorSpace);
    LogCapture log;  // quality 1 warns about coarse tables
    EXPECT_EQ(writeJFIFJpgQFactor(*bitmap, 0), writeJFIFJpgQFactor(*bitmap, 1));
    EXPECT_EQ(writeJFIFJpgQFactor(*bitmap, -20), writeJFIFJpgQFactor(*bitmap, 1));
    EXPECT_EQ(writeJFIFJpgQFactor(*bitmap, 150), writeJFIFJpgQFactor(*bitmap, 100));
    // Shows that quality does change the output, without which the equalities above would prove
    // nothing.
    EXPECT_NE(writeJFIFJpgQFactor(*bitmap, 75), writeJFIFJpgQFactor(*bitmap, 100));
}

TEST(JPEGOutput, CoarseTablesAreLoggedAndGiveAnExtendedFrame) {
    auto bitmap = smoothBitmap(30, 30, 3, false, NSDeviceRGBColorSpace);
    LogCapture log;
    // At quality 10 libjpeg scales its tables to 500 percent, which takes entries above 255.
    // Baseline tables hold 8-bit entries, so the frame becomes extended, 0xC1 instead of 0xC0.
    Data jfif = writeJFIFJpgQFactor(*bitmap, 10);
    EXPECT_TRUE(log.contains("Caution: quantization tables are too coarse for baseline JPEG"));
    std::vector<Segment> segments = headerSegments(jfif);
    EXPECT_TRUE(find(segments, 0xC1));
    EXPECT_FALSE(find(segments, 0xC0));
    EXPECT_FALSE(decodeWithDjpeg(jfif).samples.empty());
}

// Refusals come back as no data and a log line; the process goes on and the next picture is
// compressed as usual.
TEST(JPEGOutput, PicturesTheLibraryRefusesGiveNoData) {
    struct Case {
        const char* name;
        int width;
        const char* message;
    };
    // The order of the two checks shows here: 70000 breaks both limits but is reported with the
    // JFIF one, while 65501 passes 65535 and fails only at 65500.
    const Case cases[] = {
        {"beyond JFIF", 70000, "Maximum image dimension for JFIF is 65535 pixels"},
        {"beyond the library", 65501, "Maximum supported image dimension is 65500 pixels"},
    };
    for (const Case& c : cases) {
        auto bitmap = greyBitmap(c.width, 2);
        LogCapture log;
        EXPECT_TRUE(writeJFIFJpgQFactor(*bitmap, 75).empty()) << c.name;
        EXPECT_TRUE(writeEPSJpgQFactor(*bitmap, 75).empty()) << c.name;
        EXPECT_TRUE(dataForBitmap(*bitmap, 5).empty()) << c.name;
        EXPECT_TRUE(dataForBitmap(*bitmap, 4).empty()) << c.name;
        // Looked up after all four calls, so it holds if at least one of them logged the message.
        EXPECT_TRUE(log.contains(c.message)) << c.name;
    }
    // Height is limited like width; 65536 is one above the JFIF limit.
    auto tall = greyBitmap(1, 65536);
    LogCapture log;
    EXPECT_TRUE(writeJFIFJpgQFactor(*tall, 75).empty());
    EXPECT_TRUE(log.contains("Maximum image dimension for JFIF is 65535 pixels"));
    EXPECT_FALSE(writeJFIFJpgQFactor(*greyBitmap(8, 8), 75).empty());
}

TEST(ExportTypes, EachCodeGivesItsFileForm) {
    auto bitmap = smoothBitmap(20, 10, 3, false, NSDeviceRGBColorSpace);
    EXPECT_EQ(dataForBitmap(*bitmap, 3), writeLevel1EPS(*bitmap));
    EXPECT_EQ(dataForBitmap(*bitmap, 4), writeEPSJpgQFactor(*bitmap, 75));
    EXPECT_EQ(dataForBitmap(*bitmap, 5), writeJFIFJpgQFactor(*bitmap, 75));
    EXPECT_EQ(dataForBitmap(*bitmap, 0), bitmap->TIFFRepresentationUsingCompression(1, 0));
    EXPECT_EQ(dataForBitmap(*bitmap, 1), bitmap->TIFFRepresentationUsingCompression(5, 0));
    EXPECT_EQ(dataForBitmap(*bitmap, 2), bitmap->TIFFRepresentationUsingCompression(6, 10));
    // The comparisons above would also hold between two empty results; this rules that out for
    // code 1.
    EXPECT_FALSE(dataForBitmap(*bitmap, 1).empty());
    EXPECT_TRUE(dataForBitmap(*bitmap, 6).empty());
    EXPECT_TRUE(dataForBitmap(*bitmap, -1).empty());
}

namespace {

// Rows of 8-bit RGB are read in the bitmap's memory; the same colours with an opaque alpha go
// through the row reader. Both give the same files.
TEST(ExportTypes, RGBRowsReadInPlaceGiveTheBytesOfRowsReadThroughTheReader) {
    const int w = 300, h = 7;  // rows of more than one 256-pixel piece, with padding
    // Each row is 913 bytes for 900 bytes of samples. Code that stepped by width × 3 would slip 13
    // bytes further with every row.
    auto rgb = BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, 8, 3, false, false, NSCalibratedRGBColorSpace,
                                                        3 * w + 13, 0);
    auto rgba = BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, 8, 4, true, false, NSCalibratedRGBColorSpace, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // Colours wrap at 256 and differ by channel. With alpha 255, premultiplied and
                // plain colour are equal, so both bitmaps can take the same values.
                const uint8_t v = c == 3 ? 255 : uint8_t(x * (c + 1) + y * 37);
                if (c < 3) rgb->bitmapData()[y * rgb->bytesPerRow() + 3 * x + c] = v;
                rgba->bitmapData()[y * rgba->bytesPerRow() + 4 * x + c] = v;
            }
    for (int type : {3, 4, 5}) {
        const Data direct = dataForBitmap(*rgb, type);
        ASSERT_FALSE(direct.empty()) << type;
        // Compared as a plain condition, so a failure names the export type and does not print
        // both files.
        EXPECT_TRUE(direct == dataForBitmap(*rgba, type)) << "export type " << type;
    }
}

}  // namespace
