/*
 * Compares rectangle filling with a simple per-pixel model in several bitmap layouts. For each
 * layout and rectangle a patterned bitmap is read, filled and read again, and every pixel must
 * hold either the fill colour or its former value. That colour is itself read from a one-pixel
 * bitmap, so the loop tests placement, while a second test pins the actual sample values.
 */
#include "analysis/QVBitmapRectangle.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Color.h"
#include "platform/image/ColorSpaceNames.h"

#include "tests/analysis/AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// The second test picks entries 1 and 5 by index, so new layouts belong at the end.
const Layout layouts[] = {
    {"meshed RGB", 8, 3, false, false, &NSDeviceRGBColorSpace},
    {"meshed RGBA", 8, 4, true, false, &NSCalibratedRGBColorSpace},
    {"1-bit grey", 1, 1, false, false, &NSCalibratedWhiteColorSpace},
    {"2-bit black-based grey", 2, 1, false, false, &NSDeviceBlackColorSpace},
    {"4-bit planar RGBA", 4, 4, true, true, &NSDeviceRGBColorSpace},
    {"planar CMYK", 8, 4, false, true, &NSDeviceCMYKColorSpace},
};

// Column x, row t from the top, of a W × H bitmap lies in the rectangle (x, y from the
// bottom, w, h), clipped.
bool inside(int x, int t, int H, long x0, long y0, long w, long h) {
    // Rows count from the top but rectangles from the bottom: with H = 6, row 0 is 5 from the
    // bottom. The long parameters leave room for sums such as 1 + INT_MAX where long is wider than
    // int.
    const long fromBottom = H - 1 - t;
    return x >= x0 && x < x0 + w && fromBottom >= y0 && fromBottom < y0 + h;
}

TEST(BitmapRectangle, FillsExactlyTheClippedRectangle) {
    // 37 columns of 1 bit fill four bytes and 5 bits of a fifth, so rows end inside a byte. The
    // rectangles start and stop at different bit positions, hang over the edges, miss the bitmap,
    // or have a zero or negative side. The last one ends at INT_MIN + INT_MAX = -1 and so covers
    // nothing.
    const int W = 37, H = 6;
    struct Rectangle {
        int x, y, w, h;
    } rectangles[] = {
        {0, 0, W, H},
        {-5, 0, 10, H},
        {3, 1, 29, 2},
        {36, 5, 9, 9},
        {5, -2, 1, 4},
        {10, 3, 17, 1},
        {-3, -3, 2, 2},
        {40, 0, 5, 5},
        {4, 4, 0, 3},
        {4, 4, 3, -1},
        {1, 0, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    };
    const Color orange = Color::colorWithCalibratedRed(1, 0.5f, 0, 1);
    for (const Layout& layout : layouts) {
        for (const Rectangle& r : rectangles) {
            // Background: a pattern, so that every untouched bit is checked.
            auto bitmap = makeBitmap(layout, W, H);
            // Compares addresses, not text: the layouts point at the colour space constants
            // themselves.
            const bool cmyk = layout.colorSpaceName == &NSDeviceCMYKColorSpace;
            std::vector<uint8_t> background;
            if (cmyk) {
                for (int i = 0; i < W * H; ++i)
                    background.insert(background.end(), {uint8_t(i * 5), 0, uint8_t(i), 9, 255});
            } else {
                background = patternRGBA(W, H, 11);
            }
            fillPixels(*bitmap, background);
            // Read back rather than taken from the background vector, since a 1-bit or grey layout
            // cannot hold the pattern's colours unchanged.
            const std::vector<uint8_t> before = readPixels(*bitmap);

            // What one pixel of the colour reads as in this layout.
            auto probe = makeBitmap(layout, 1, 1);
            clearWithColor(*probe, orange);
            const std::vector<uint8_t> colour = readPixels(*probe);

            clearRectangle(*bitmap, r.x, r.y, r.w, r.h, orange);
            const std::vector<uint8_t> after = readPixels(*bitmap);
            const size_t bytes = colour.size();
            for (int t = 0; t < H; ++t) {
                for (int x = 0; x < W; ++x) {
                    // Both vectors are in working format, so the offset is the same for planar and
                    // low-depth layouts.
                    const size_t at = (size_t(t) * W + x) * bytes;
                    const std::vector<uint8_t> got(after.begin() + at, after.begin() + at + bytes);
                    const std::vector<uint8_t> old(before.begin() + at,
                                                   before.begin() + at + bytes);
                    EXPECT_EQ(got, inside(x, t, H, r.x, r.y, r.w, r.h) ? colour : old)
                        << layout.name << " rectangle " << r.x << "," << r.y << " " << r.w << "x"
                        << r.h << " pixel " << x << "," << t;
                }
            }
        }
    }
}

TEST(BitmapRectangle, PixelValueOfTheColour) {
    auto rgba = makeBitmap(layouts[1], 1, 1);
    // Half alpha is 127.5, stored as 128, and the full red is scaled by it to 128 as well.
    clearWithColor(*rgba, Color::colorWithCalibratedRed(1, 0, 0, 0.5f));
    const uint8_t* stored = rgba->bitmapData();  // premultiplied
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + 4), (std::vector<uint8_t>{128, 0, 0, 128}));
    auto cmyk = makeBitmap(layouts[5], 1, 1);
    // An RGB red is converted to full magenta and yellow without black.
    clearWithColor(*cmyk, Color::colorWithCalibratedRed(1, 0, 0, 1));
    EXPECT_EQ(readPixels(*cmyk), (std::vector<uint8_t>{0, 255, 255, 0, 255}));
    // CMYK components go in unconverted, each times 255: 0.2 gives 51 and 0.8 gives 204.
    clearWithColor(*cmyk, Color::colorWithDeviceCyan(0.2f, 0.4f, 0.6f, 0.8f, 1));
    EXPECT_EQ(readPixels(*cmyk), (std::vector<uint8_t>{51, 102, 153, 204, 255}));
}

}  // namespace
