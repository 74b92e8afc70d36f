/*
 * Checks that counting distinct colours gives the same answer for every way of storing the same
 * pixels. Patterned bitmaps are compared with a plain set of packed colours, and other inputs are
 * built so that their count is known beforehand. CMYK is counted after conversion to light, so
 * different inks can be one colour.
 */
#include "analysis/QVColorCounter.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

#include "tests/analysis/AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const Layout meshedRGB{"meshed RGB", 8, 3, false, false, &NSDeviceRGBColorSpace};
const Layout meshedRGBA{"meshed RGBA", 8, 4, true, false, &NSCalibratedRGBColorSpace};
const Layout planarRGB{"planar RGB", 8, 3, false, true, &NSCalibratedRGBColorSpace};
const Layout planarRGBA{"planar RGBA", 8, 4, true, true, &NSDeviceRGBColorSpace};
const Layout meshedCMYK{"meshed CMYK", 8, 4, false, false, &NSDeviceCMYKColorSpace};

// Packs red, green and blue into one 24-bit key per pixel and leaves alpha out, so the set's size
// is the number of colours.
int distinctColours(const std::vector<uint8_t>& rgba) {
    std::set<uint32_t> keys;
    for (size_t i = 0; i < rgba.size(); i += 4)
        keys.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
    return int(keys.size());
}

// The direct walk over 8-bit meshed samples and the row reader agree on every layout.
TEST(ColorCounter, EveryLayoutCountsTheSameColours) {
    const int w = 300, h = 7;  // rows longer than one read piece
    const std::vector<uint8_t> pixels = patternRGBA(w, h, 5);
    const int expected = distinctColours(pixels);
    // The bounds guard the input itself: over 100 colours, yet under 2100 / 4 = 525, so each
    // occurs more than four times on average.
    ASSERT_GT(expected, 100);
    ASSERT_LT(expected, w * h / 4);
    // Four bits are enough here because the pattern's samples are multiples of 17.
    const Layout planar4{"4-bit planar RGB", 4, 3, false, true, &NSDeviceRGBColorSpace};
    for (const Layout& layout : {meshedRGB, meshedRGBA, planarRGB, planarRGBA, planar4}) {
        auto bitmap = bitmapWithPixels(layout, w, h, pixels);
        EXPECT_EQ(numberOfColors(*bitmap), expected) << layout.name;
    }
}

TEST(ColorCounter, EveryKeyOnce) {
    // 65536 colours with every red and green, blues over the whole range.
    std::vector<uint8_t> pixels;
    // Red is x and green is y, so no two pixels share a key. Blue wraps at 256 and only spreads
    // the keys.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 13), 255});
    EXPECT_EQ(numberOfColors(*bitmapWithPixels(meshedRGB, 256, 256, pixels)), 65536);
    EXPECT_EQ(numberOfColors(*bitmapWithPixels(planarRGB, 256, 256, pixels)), 65536);
}

TEST(ColorCounter, FlatTwoToneAndGrey) {
    const Layout grey1{"1-bit grey", 1, 1, false, false, &NSCalibratedWhiteColorSpace};
    const Layout grey8{"8-bit grey", 8, 1, false, false, &NSDeviceWhiteColorSpace};
    std::vector<uint8_t> flat(4 * 12 * 5, 255);
    std::vector<uint8_t> twoTone = flat;
    // Twelve bytes are three pixels, so every third pixel turns black and keeps its alpha of 255.
    // Black and white survive even the 1-bit layout.
    for (size_t i = 0; i < twoTone.size(); i += 12)
        twoTone[i] = twoTone[i + 1] = twoTone[i + 2] = 0;
    for (const Layout& layout : {meshedRGB, planarRGB, grey1, grey8}) {
        EXPECT_EQ(numberOfColors(*bitmapWithPixels(layout, 12, 5, flat)), 1) << layout.name;
        EXPECT_EQ(numberOfColors(*bitmapWithPixels(layout, 12, 5, twoTone)), 2) << layout.name;
    }
}

TEST(ColorCounter, CMYKPixelsCountByTheirClampedLight) {
    // C = 100, K = 200 and C = 55, K = 200 both have red 0, green and blue 55.
    const std::vector<uint8_t> pixels = {100, 0, 0, 200, 255, 55, 0, 0, 200, 255,
                                         0,   0, 0, 255, 255, 0,  0, 0, 0,   255};
    EXPECT_EQ(numberOfColors(*bitmapWithPixels(meshedCMYK, 4, 1, pixels)), 3);
}

}  // namespace
