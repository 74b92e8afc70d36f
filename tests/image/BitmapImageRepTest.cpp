/*
 * Checks how BitmapImageRep lays out, allocates, adopts and refuses pixel memory. One factory call
 * takes the plane pointers and the layout numbers: null planes, or an empty first plane, make it
 * allocate its own memory, and zero for bytes per row or bits per pixel makes it compute them. The
 * tests then read the result back through getBitmapDataPlanes and the accessors, or expect nothing
 * for a layout that cannot work.
 */
#include <gtest/gtest.h>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

// Rows are rounded up to whole bytes: 9 pixels of 1 bit need 2 bytes, and 5 pixels of two 2-bit
// samples are 20 bits, so 3 bytes. In planar layouts a row and a pixel hold one sample kind: 7
// pixels of 4 bits are 28 bits, so 4 bytes in each of the 5 planes. The CMYK name is passed
// whatever the number of samples, so the two are not matched against each other.
TEST(BitmapImageRep, OwnMemoryIsZeroedWithComputedRowsAndPixels) {
    const struct {
        int wide, bits, samples;
        bool planar;
        int bytesPerRow, bitsPerPixel, planes;
    } cases[] = {
        {3, 8, 3, false, 9, 24, 1}, {9, 1, 1, false, 2, 1, 1}, {5, 2, 2, false, 3, 4, 1},
        {7, 4, 5, true, 4, 4, 5},   {1, 8, 4, true, 1, 8, 4},
    };
    for (const auto& c : cases) {
        const auto rep = BitmapImageRep::initWithBitmapDataPlanes(
            nullptr, c.wide, 3, c.bits, c.samples, false, c.planar, NSDeviceCMYKColorSpace, 0, 0);
        ASSERT_TRUE(rep);
        EXPECT_EQ(rep->bytesPerRow(), c.bytesPerRow);
        EXPECT_EQ(rep->bitsPerPixel(), c.bitsPerPixel);
        EXPECT_EQ(rep->numberOfPlanes(), c.planes);
        EXPECT_EQ(rep->size(), (Size{float(c.wide), 3}));
        uint8_t* planes[5];
        rep->getBitmapDataPlanes(planes);
        // The getter fills all five entries and sets those past the last plane to null, so the
        // caller's array must have room for five.
        for (int p = 0; p < 5; ++p) {
            if (p >= c.planes) {
                EXPECT_EQ(planes[p], nullptr);
                continue;
            }
            ASSERT_NE(planes[p], nullptr);
            for (int i = 0; i < c.bytesPerRow * 3; ++i) ASSERT_EQ(planes[p][i], 0);
            planes[p][c.bytesPerRow * 3 - 1] = 1;  // each plane is writable to its end
        }
    }
}

TEST(BitmapImageRep, CallerMemoryIsUsedNotCopied) {
    uint8_t red[32] = {}, green[32] = {}, blue[32] = {};
    uint8_t* planes[5] = {red, green, blue, nullptr, nullptr};
    // Four 8-bit pixels need 4 bytes, but a row of 16 is given: padding is accepted and kept, and
    // two such rows fill each 32-byte array. The rep points into these arrays, so they must
    // outlive it.
    const auto rep = BitmapImageRep::initWithBitmapDataPlanes(
        planes, 4, 2, 8, 3, false, true, NSCalibratedRGBColorSpace, 16, 8);
    ASSERT_TRUE(rep);
    uint8_t* got[5];
    rep->getBitmapDataPlanes(got);
    EXPECT_EQ(got[0], red);
    EXPECT_EQ(got[2], blue);
    EXPECT_EQ(got[3], nullptr);
    EXPECT_EQ(rep->bitmapData(), red);
    EXPECT_EQ(rep->bytesPerRow(), 16);

    // planes[0] empty: its own memory.
    uint8_t* none[5] = {};
    const auto own = BitmapImageRep::initWithBitmapDataPlanes(
        none, 4, 2, 8, 3, false, false, NSCalibratedRGBColorSpace, 0, 0);
    ASSERT_TRUE(own);
    EXPECT_NE(own->bitmapData(), nullptr);
}

// Each row breaks one limit. Four pixels of three 8-bit samples need 12 bytes, so 11 is too short,
// and 24 bits a pixel, so 16 is too narrow. 40000 x 10000 x 3 is 1.2 billion bytes, over 1 GiB.
// The last case needs 6 billion bytes in one row, more than an int holds, so sizes must be worked
// out in a wider type before they are compared.
TEST(BitmapImageRep, ImpossibleLayoutsGiveNothing) {
    const struct {
        const char* what;
        int wide, high, bits, samples;
        bool alpha;
        std::string space;
        int bytesPerRow, bitsPerPixel;
    } cases[] = {
        {"no width", 0, 1, 8, 3, false, NSCalibratedRGBColorSpace, 0, 0},
        {"negative height", 1, -1, 8, 3, false, NSCalibratedRGBColorSpace, 0, 0},
        {"3 bits", 4, 4, 3, 3, false, NSCalibratedRGBColorSpace, 0, 0},
        {"16 bits", 4, 4, 16, 3, false, NSCalibratedRGBColorSpace, 0, 0},
        {"six samples", 4, 4, 8, 6, false, NSDeviceCMYKColorSpace, 0, 0},
        {"alpha alone", 4, 4, 8, 1, true, NSCalibratedWhiteColorSpace, 0, 0},
        {"rows too short", 4, 4, 8, 3, false, NSCalibratedRGBColorSpace, 11, 0},
        {"pixels too narrow", 4, 4, 8, 3, false, NSCalibratedRGBColorSpace, 0, 16},
        {"unknown space", 4, 4, 8, 3, false, "NSPatternColorSpace", 0, 0},
        {"past 1 GiB", 40000, 10000, 8, 3, false, NSCalibratedRGBColorSpace, 0, 0},
        {"row past 2 GiB", 2000000000, 1, 8, 3, false, NSCalibratedRGBColorSpace, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(BitmapImageRep::initWithBitmapDataPlanes(nullptr, c.wide, c.high, c.bits,
                                                              c.samples, c.alpha, false, c.space,
                                                              c.bytesPerRow, c.bitsPerPixel))
            << c.what;
}

TEST(BitmapImageRep, CompressionIsKeptAsSet) {
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 1, 1, 8, 1, false, false,
                                                        NSCalibratedWhiteColorSpace, 0, 0);
    int code;
    float factor;
    rep->getCompression(&code, &factor);
    // A new rep starts with code 1 and factor 0 until setCompression replaces both.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(factor, 0);
    rep->setCompression(6, 12.5f);
    rep->getCompression(&code, &factor);
    EXPECT_EQ(code, 6);
    EXPECT_EQ(factor, 12.5f);
}

}  // namespace
