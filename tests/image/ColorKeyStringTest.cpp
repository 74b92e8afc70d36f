/*
 * Checks the text form of a Color in both directions: keyString writes a kind, its components and
 * perhaps an alpha part, and colorFromKeyString reads such text back or gives nullopt. The text
 * names RGB or CMYK but not whether the colour was calibrated or device, so a round trip can
 * change the colour space.
 */
#include "platform/image/Color.h"

#include "platform/image/ColorSpaceNames.h"

#include <gtest/gtest.h>

// Alpha 1 is left out, while 0.999 still has to appear and must not be rounded up to 1.
TEST(ColorKeyString, OpaqueColoursHaveNoAlphaPartTranslucentOnesThreeDecimals) {
    struct Case { Color color; const char* key; };
    const Case cases[] = {
        {Color::colorWithCalibratedRed(1, 0, 0, 1), "RGB 1.000 0.000 0.000"},
        {Color::colorWithCalibratedRed(1, 0, 0, 0.5f), "RGB 1.000 0.000 0.000 A 0.500"},
        {Color::colorWithDeviceRed(0.25f, 0.5f, 0.75f, 0.999f), "RGB 0.250 0.500 0.750 A 0.999"},
        {Color::colorWithCalibratedWhite(0.5f, 1), "RGB 0.500 0.500 0.500"},  // grey as RGB
        {Color::colorWithDeviceCyan(0.1f, 0.2f, 0.3f, 0.4f, 1), "CMYK 0.100 0.200 0.300 0.400"},
        {Color::colorWithDeviceCyan(0, 0, 0, 1, 0.25f), "CMYK 0.000 0.000 0.000 1.000 A 0.250"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.color.keyString(), c.key);
}

TEST(ColorKeyString, ParsesWithMissingNumbersAtTheirStartValues) {
    struct Case { const char* key; std::optional<Color> want; };
    const Case cases[] = {
        {"RGB 1.000 0.000 0.000 A 0.500", Color::colorWithCalibratedRed(1, 0, 0, 0.5f)},
        {"RGB 0.5 0.5", Color::colorWithCalibratedRed(0.5f, 0.5f, 0, 1)},  // blue missing
        {" CMYK 0 0 0 1 A 0.25", Color::colorWithDeviceCyan(0, 0, 0, 1, 0.25f)},
        {"RGB", Color::colorWithCalibratedRed(0, 0, 0, 1)},
        {"RGB 0.2 0.4 0.6 A", Color::colorWithCalibratedRed(0.2f, 0.4f, 0.6f, 1)},
        {"HSB 0 1 1", std::nullopt},
        {"", std::nullopt},
        {"0.5 RGB 1 1 1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Color::colorFromKeyString(std::string(c.key)), c.want) << c.key;
    EXPECT_EQ(Color::colorFromKeyString(std::nullopt), std::nullopt);
    // A colour read back keeps its kind.
    EXPECT_TRUE(Color::colorFromKeyString("CMYK 0 0 0 1")->isCMYKColor());
    EXPECT_EQ(Color::colorFromKeyString("RGB 1 0 0")->colorSpaceName(), NSCalibratedRGBColorSpace);
}

// White is a grey colour, yet it counts as RGB, in line with keyString writing greys as RGB.
TEST(ColorKeyString, KindTestsFollowTheColourSpace) {
    EXPECT_TRUE(Color::colorWithDeviceCyan(0, 0, 0, 0, 1).isCMYKColor());
    EXPECT_FALSE(Color::colorWithDeviceCyan(0, 0, 0, 0, 1).isRGBColor());
    for (const Color& c : {Color::whiteColor(), Color::colorWithDeviceRed(0, 0, 0, 1)}) {
        EXPECT_FALSE(c.isCMYKColor());
        EXPECT_TRUE(c.isRGBColor());
    }
}
