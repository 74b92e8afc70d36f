/*
 * Checks conversion between grey, RGB and CMYK, clamping, blending and equality of Color. Most
 * checks go through expectRGB, which has getRed convert a colour of whatever space to RGB, so a
 * failure there may come from the conversion and not from the colour itself.
 */
#include <gtest/gtest.h>

#include "platform/image/Color.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

void expectRGB(const Color& c, float r, float g, float b, float a) {
    float red, green, blue, alpha;
    c.getRed(&red, &green, &blue, &alpha);
    EXPECT_NEAR(red, r, 1e-6);
    EXPECT_NEAR(green, g, 1e-6);
    EXPECT_NEAR(blue, b, 1e-6);
    EXPECT_NEAR(alpha, a, 1e-6);
}

TEST(Color, ConversionsBetweenSpaces) {
    const Color cmyk = Color::colorWithDeviceCyan(0.2f, 0.5f, 0.0f, 0.3f, 0.8f);
    EXPECT_EQ(cmyk.colorSpaceName(), NSDeviceCMYKColorSpace);
    // Black is added to each ink and the sum taken from 1: red is 1 - 0.2 - 0.3 = 0.5 and green 1
    // - 0.5 - 0.3 = 0.2. Multiplying (1 - 0.2) by (1 - 0.3) would give 0.56.
    expectRGB(cmyk, 0.5f, 0.2f, 0.7f, 0.8f);
    // RGB to CMYK and back is exact; grey goes into black.
    const auto back = Color::colorWithCalibratedRed(0.5f, 0.25f, 0.0f, 1)
                          .colorUsingColorSpaceName(NSDeviceCMYKColorSpace);
    ASSERT_TRUE(back);
    // Black is 1 minus the largest component, 1 - 0.5, which leaves no cyan for red.
    EXPECT_NEAR(back->blackComponent(), 0.5f, 1e-6);
    EXPECT_NEAR(back->cyanComponent(), 0.0f, 1e-6);
    expectRGB(*back, 0.5f, 0.25f, 0.0f, 1);

    const auto grey = Color::colorWithDeviceWhite(0.25f, 0.5f).colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->colorSpaceName(), NSCalibratedRGBColorSpace);
    expectRGB(*grey, 0.25f, 0.25f, 0.25f, 0.5f);
    EXPECT_NEAR(Color::colorWithCalibratedRed(1, 1, 1, 1)
                    .colorUsingColorSpaceName(NSCalibratedWhiteColorSpace)->whiteComponent(),
                1.0f, 1e-6);
    EXPECT_FALSE(Color::whiteColor().colorUsingColorSpaceName("NSPatternColorSpace"));
}

TEST(Color, ComponentsAreClampedAndBlendingMixesInRGB) {
    const Color bright = Color::colorWithCalibratedRed(1.5f, -0.5f, 0.5f, 2);
    expectRGB(bright, 1, 0, 0.5f, 1);
    const Color mixed = Color::scrollBarColor().blendedColorWithFraction(0.1f, Color::whiteColor());
    EXPECT_EQ(mixed.colorSpaceName(), NSCalibratedRGBColorSpace);
    // The fraction is the share of the other colour: 0.9 * 0.5 + 0.1 * 1 = 0.55.
    expectRGB(mixed, 0.55f, 0.55f, 0.55f, 1);
    expectRGB(Color::clearColor(), 0, 0, 0, 0);
    EXPECT_EQ(Color::whiteColor(), Color::colorWithCalibratedWhite(1, 1));
    // Equality includes the colour space, so equal components are not enough.
    EXPECT_FALSE(Color::whiteColor() == Color::colorWithDeviceWhite(1, 1));
}

}  // namespace
