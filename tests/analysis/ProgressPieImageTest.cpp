/*
 * Checks the progress ring by drawing it at a given size and reading single pixels. The ring has a
 * transparent hole and corners, is opaque black where empty, and fills clockwise from the top in
 * rainbow colours or in white. Soft edges hold colour multiplied by coverage, so the exact colour
 * tests look at opaque pixels or compare with alpha. The last tests cover which images are shared
 * between calls and which sizes give no image.
 */
#include "analysis/QVProgressPieImage.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using RGBA = std::array<int, 4>;

// Gives null when there is no image, when it has no representation or when the first one is not a
// bitmap, so callers assert on the result before reading pixels.
std::shared_ptr<BitmapImageRep> ring(double progress, int size, bool monochrome) {
    auto image =
        QVProgressPieImage::progressPie(progress, Size{float(size), float(size)}, monochrome);
    if (!image || image->representations().empty()) return nullptr;
    return std::dynamic_pointer_cast<BitmapImageRep>(image->representations().front());
}

// The pixel in column x, y rows up from the bottom.
RGBA pixel(const BitmapImageRep& bitmap, int x, int y) {
    // Rows are stored from the top, so y = 0 is the last row, pixelsHigh − 1. Four bytes per pixel
    // are assumed.
    const uint8_t* p =
        bitmap.bitmapData() + (bitmap.pixelsHigh() - 1 - y) * bitmap.bytesPerRow() + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

template <class Test>
void forEachPixel(const BitmapImageRep& bitmap, Test test) {
    for (int y = 0; y < bitmap.pixelsHigh(); ++y)
        for (int x = 0; x < bitmap.pixelsWide(); ++x) test(x, y, pixel(bitmap, x, y));
}

TEST(ProgressPieImage, EmptyRingIsBlackWithSoftEdges) {
    auto bitmap = ring(0, 64, false);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->colorSpaceName(), NSCalibratedRGBColorSpace);
    EXPECT_TRUE(bitmap->hasAlpha());
    int soft = 0;
    forEachPixel(*bitmap, [&](int, int, RGBA p) {
        EXPECT_EQ(p[0] + p[1] + p[2], 0);
        // Counts partly covered pixels; an edge drawn without smoothing would have none.
        soft += p[3] > 0 && p[3] < 255;
    });
    EXPECT_GT(soft, 100);
    EXPECT_EQ(pixel(*bitmap, 32, 32)[3], 0);    // the hole
    EXPECT_EQ(pixel(*bitmap, 0, 0)[3], 0);      // a corner
    EXPECT_EQ(pixel(*bitmap, 32, 50)[3], 255);  // inside the ring
}

TEST(ProgressPieImage, FullRingIsFilled) {
    auto rainbow = ring(1, 64, false);
    auto white = ring(1, 64, true);
    ASSERT_TRUE(rainbow && white);
    int ringPixels = 0;
    forEachPixel(*rainbow, [&](int, int, RGBA p) {
        // Edge pixels are skipped because coverage darkens their colour. In the solid part, each
        // rainbow colour has at least one channel at full strength.
        if (p[3] == 255) {
            ++ringPixels;
            EXPECT_EQ(std::max({p[0], p[1], p[2]}), 255);
        }
    });
    EXPECT_GT(ringPixels, 2000);
    // White, premultiplied by coverage.
    forEachPixel(*white, [&](int x, int y, RGBA p) {
        EXPECT_EQ(p, (RGBA{p[3], p[3], p[3], p[3]})) << x << "," << y;
    });
}

TEST(ProgressPieImage, FillsClockwiseFromTheTop) {
    // Points of a 64 × 64 ring, y upward: top, right, bottom, left and the four diagonals.
    struct Case {
        // Progress is a share of the full turn, so 0.25 reaches 90°. The points at y = 31 lie just
        // below the centre line: the right one is slightly past 90° and stays empty at 0.25, and
        // the left one is slightly short of 270°, empty at 0.7 (252°) and filled at 0.8 (288°).
        // The points at y = 55 sit on either side of the top, where the fill starts and ends.
        double progress;
        int x, y;
        bool filled;
    } cases[] = {
        {0.25, 45, 45, true}, {0.25, 55, 31, false}, {0.25, 18, 45, false}, {0.5, 55, 31, true},
        {0.5, 45, 18, true},  {0.5, 18, 18, false},  {0.5, 8, 31, false},   {0.7, 8, 31, false},
        {0.75, 18, 18, true}, {0.8, 8, 31, true},    {0.8, 18, 45, false},  {0.999, 30, 55, true},
        {0.05, 34, 55, true}, {0.05, 29, 55, false},
    };
    for (const Case& c : cases) {
        auto bitmap = ring(c.progress, 64, true);
        ASSERT_TRUE(bitmap);
        const RGBA p = pixel(*bitmap, c.x, c.y);
        // Makes sure that the point is in the solid ring. Otherwise a 0 could come from the hole
        // and not from an unfilled part.
        ASSERT_EQ(p[3], 255) << c.x << "," << c.y;
        EXPECT_EQ(p[0], c.filled ? 255 : 0) << c.progress << " at " << c.x << "," << c.y;
    }
}

TEST(ProgressPieImage, RainbowRunsRedGreenBlue) {
    auto bitmap = ring(1, 64, false);
    ASSERT_TRUE(bitmap);
    // Red at the top, green a third of the way round, blue at two thirds.
    struct Case {
        int x, y, channel;
    } cases[] = {{34, 55, 0}, {52, 19, 1}, {11, 19, 2}};
    // The points lie near 6°, 121° and 239°, not exactly on the pure hues. If hue follows the
    // angle, 6° off red puts about 255·6/60 = 26 into a second channel, hence the limit of 64
    // instead of 0.
    for (const Case& c : cases) {
        const RGBA p = pixel(*bitmap, c.x, c.y);
        for (int i = 0; i < 3; ++i)
            if (i == c.channel)
                EXPECT_EQ(p[i], 255) << c.x << "," << c.y;
            else
                EXPECT_LT(p[i], 64) << c.x << "," << c.y;
    }
}

TEST(ProgressPieImage, SmallRingsAreCached) {
    const Size small{16, 16}, large{100, 100};
    // These compare the images by identity, not by content: a small ring asked for twice is the
    // same object, while a large one is made anew for each call.
    EXPECT_EQ(QVProgressPieImage::progressPie(0.3, small, false),
              QVProgressPieImage::progressPie(0.3, small, false));
    EXPECT_NE(QVProgressPieImage::progressPie(0.3, small, false),
              QVProgressPieImage::progressPie(0.6, small, false));
    EXPECT_NE(QVProgressPieImage::progressPie(0.3, large, false),
              QVProgressPieImage::progressPie(0.3, large, false));
    // Out-of-range progress is clamped.
    EXPECT_EQ(QVProgressPieImage::progressPie(-2, small, false),
              QVProgressPieImage::progressPie(0, small, false));
}

TEST(ProgressPieImage, CachedRingsKeepTheirColouring) {
    // Rings of the same step and size, asked for in rainbow first, then in white.
    auto rainbow = ring(0.9, 20, false);
    auto white = ring(0.9, 20, true);
    ASSERT_TRUE(rainbow && white);
    // The colouring must be part of what identifies a cached ring; without it the white request
    // would get the rainbow drawn just before.
    EXPECT_NE(rainbow, white);
    const auto colouredPixels = [](const BitmapImageRep& bitmap) {
        int coloured = 0;
        // Black, white and partly covered white have three equal channels, so only rainbow pixels
        // are counted.
        forEachPixel(bitmap, [&](int, int, RGBA p) { coloured += p[0] != p[1] || p[1] != p[2]; });
        return coloured;
    };
    EXPECT_GT(colouredPixels(*rainbow), 0);
    EXPECT_EQ(colouredPixels(*white), 0);
    EXPECT_EQ(white, ring(0.9, 20, true));
}

TEST(ProgressPieImage, BadSizes) {
    // A side shorter than one pixel, a negative side and a size far too large to hold give no
    // image, while 1 × 1 is still accepted.
    EXPECT_FALSE(QVProgressPieImage::progressPie(0.5, Size{0.9f, 10}, false));
    EXPECT_FALSE(QVProgressPieImage::progressPie(0.5, Size{10, -3}, false));
    EXPECT_FALSE(QVProgressPieImage::progressPie(0.5, Size{1e9f, 1e9f}, false));
    EXPECT_TRUE(QVProgressPieImage::progressPie(0.5, Size{1, 1}, false));
}

}  // namespace
