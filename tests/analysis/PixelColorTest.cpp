/*
 * Checks the arithmetic on single pixels held as bytes, four for RGBA and five for CMYKA. Hue runs
 * in tenths of a degree, while saturation, brightness, intensity and black ratio run from 0 to
 * 255. Getters are compared with worked values, and setters, which change the pixel in place, with
 * whole pixels, so a stray write to alpha shows up. Later tests tie the functions together:
 * setters are read back through getters, CMYKA setters are compared with their RGBA counterparts,
 * and pixels make the round trip through colours.
 */
#include "analysis/QVPixelColor.h"
#include "platform/image/ColorSpaceNames.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using RGBA = std::array<uint8_t, 4>;
using CMYKA = std::array<uint8_t, 5>;

struct RGBCase {
    RGBA pixel;
    uint16_t expected;
};

TEST(PixelColor, RGBAGetters) {
    // Pure red reads 3600, not 0, which leaves 0 to mean a grey without hue. Orange is 600·128/255
    // = 301, the fraction dropped.
    const RGBCase hues[] = {
        {{255, 0, 0, 255}, 3600},    {{255, 255, 0, 255}, 600},  {{0, 255, 0, 255}, 1200},
        {{0, 0, 255, 255}, 2400},    {{255, 0, 255, 255}, 3000}, {{255, 128, 0, 255}, 301},
        {{0, 255, 255, 255}, 1800},  {{90, 90, 90, 255}, 0},     {{0, 0, 0, 255}, 0},
        {{10, 200, 100, 255}, 1484},  // green largest, red smallest: 1200 + 600·90/190
    };
    for (const auto& c : hues)
        EXPECT_EQ(QVRGBAPixelHue(c.pixel.data()), c.expected)
            << int(c.pixel[0]) << "," << int(c.pixel[1]) << "," << int(c.pixel[2]);

    // Saturation is 255·(largest − smallest)/largest: 255·150/200 = 191. Black has a largest
    // channel of 0 and must give 0 instead of dividing by it.
    const RGBCase saturations[] = {{{200, 100, 50, 255}, 191},
                                   {{0, 0, 0, 255}, 0},
                                   {{7, 7, 7, 0}, 0},
                                   {{255, 0, 0, 255}, 255}};
    for (const auto& c : saturations) EXPECT_EQ(QVRGBAPixelSaturation(c.pixel.data()), c.expected);

    // The three primaries read 76, 150 and 27, which add up to 253 while white reads 255: the
    // fraction is dropped once, after the weighted sum, not for each channel.
    const RGBCase intensities[] = {{{255, 255, 255, 255}, 255},
                                   {{255, 0, 0, 255}, 76},
                                   {{0, 255, 0, 255}, 150},
                                   {{0, 0, 255, 255}, 27},
                                   {{200, 100, 50, 255}, 124}};
    for (const auto& c : intensities) EXPECT_EQ(QVRGBAPixelIntensity(c.pixel.data()), c.expected);

    // Brightness is the largest channel, whatever the alpha.
    EXPECT_EQ(QVRGBAPixelBrightness(RGBA{12, 200, 199, 0}.data()), 200);
}

// One call of a setter on a pixel. The alpha of 9 in the cases must come out unchanged.
struct SetCase {
    const char* what;
    std::function<void(uint8_t*, uint16_t)> set;
    RGBA before;
    uint16_t value;
    RGBA after;
};

TEST(PixelColor, RGBASetters) {
    // Hue keeps the largest and smallest channels and moves the middle one: at 300, green is 50 +
    // 150·300/600 = 125. Saturation keeps the largest: at 255 the smallest falls to 0 and 100
    // becomes 200 − 100·200/150, about 67. Greys have no hue to work from, so both setters leave
    // them alone. Intensity scales while there is room: 100·100/62 = 161. Where red would pass
    // 255, as in 200·200/124 = 322, it stops there and green and blue rise further than scaling
    // would take them. A pixel of intensity 0 cannot be scaled and turns grey.
    const SetCase cases[] = {
        {"hue", QVSetRGBAPixelHue, {200, 50, 50, 9}, 1200, {50, 200, 50, 9}},
        {"hue", QVSetRGBAPixelHue, {200, 50, 50, 9}, 600, {200, 200, 50, 9}},
        {"hue", QVSetRGBAPixelHue, {200, 50, 50, 9}, 300, {200, 125, 50, 9}},
        {"hue past a turn", QVSetRGBAPixelHue, {200, 50, 50, 9}, 4800, {50, 200, 50, 9}},
        {"hue of grey", QVSetRGBAPixelHue, {80, 80, 80, 9}, 1200, {80, 80, 80, 9}},
        {"saturation", QVSetRGBAPixelSaturation, {200, 100, 50, 9}, 255, {200, 67, 0, 9}},
        {"saturation", QVSetRGBAPixelSaturation, {200, 100, 50, 9}, 0, {200, 200, 200, 9}},
        {"saturation of black", QVSetRGBAPixelSaturation, {0, 0, 0, 9}, 200, {0, 0, 0, 9}},
        {"saturation of grey", QVSetRGBAPixelSaturation, {60, 60, 60, 9}, 200, {60, 60, 60, 9}},
        {"brightness", QVSetRGBAPixelBrightness, {0, 0, 0, 9}, 100, {100, 100, 100, 9}},
        {"brightness", QVSetRGBAPixelBrightness, {200, 100, 50, 9}, 100, {100, 50, 25, 9}},
        {"intensity by scaling", QVSetRGBAPixelIntensity, {100, 50, 25, 9}, 100, {161, 80, 40, 9}},
        {"intensity towards white",
         QVSetRGBAPixelIntensity,
         {200, 100, 50, 9},
         200,
         {255, 183, 147, 9}},
        {"intensity of near black", QVSetRGBAPixelIntensity, {0, 0, 1, 9}, 50, {50, 50, 50, 9}},
        {"intensity of white", QVSetRGBAPixelIntensity, {255, 255, 255, 9}, 40, {40, 40, 40, 9}},
    };
    for (const auto& c : cases) {
        RGBA p = c.before;
        c.set(p.data(), c.value);
        EXPECT_EQ(p, c.after) << c.what << " " << c.value;
    }
}

// Setting a property and reading it back lands on (or next to) the value asked for.
TEST(PixelColor, SettersReachTheirValue) {
    for (int v = 0; v <= 255; v += 15) {
        for (RGBA p : {RGBA{200, 100, 50, 255}, RGBA{3, 250, 40, 255}, RGBA{90, 10, 180, 255}}) {
            RGBA q = p;
            QVSetRGBAPixelIntensity(q.data(), uint16_t(v));
            EXPECT_NEAR(QVRGBAPixelIntensity(q.data()), v, 2) << v;
            // Start again from the original: after an intensity of 0 the pixel is black, and its
            // saturation could not be set.
            q = p;
            QVSetRGBAPixelSaturation(q.data(), uint16_t(v));
            EXPECT_NEAR(QVRGBAPixelSaturation(q.data()), v, 2) << v;
            // Saturation must leave the largest channel exactly as it was, hence no tolerance
            // here.
            EXPECT_EQ(QVRGBAPixelBrightness(q.data()), QVRGBAPixelBrightness(p.data()));
        }
    }
    for (int h = 0; h < 3600; h += 100) {
        RGBA q{220, 30, 30, 255};
        QVSetRGBAPixelHue(q.data(), uint16_t(h));
        // The remainder turns the 3600 read for red back into 0. With 190 steps between the
        // largest and smallest channels, one step is 600/190, about 3 units of hue, so a tolerance
        // of 4 allows for one step of rounding.
        EXPECT_NEAR(QVRGBAPixelHue(q.data()) % 3600, h, 4) << h;
    }
}

TEST(PixelColor, BlackRatio) {
    // The ratio is 255·black/(black + smallest ink): 255·100/200 = 127. With no ink and no black
    // the divisor is 0, and the answer must be 0.
    EXPECT_EQ(QVCMYKAPixelKRatio(CMYKA{0, 0, 0, 0, 255}.data()), 0);
    EXPECT_EQ(QVCMYKAPixelKRatio(CMYKA{100, 100, 100, 100, 255}.data()), 127);
    EXPECT_EQ(QVCMYKAPixelKRatio(CMYKA{0, 40, 90, 50, 255}.data()), 255);

    // Setting the ratio shares out the grey component, black plus the smallest ink, and shifts the
    // three inks by the same amount. For four times 100 at 127, black gets 200·127/255 = 99 and
    // the inks keep 101.
    struct Case {
        CMYKA before;
        uint16_t ratio;
        CMYKA after;
    } cases[] = {
        {{100, 150, 200, 0, 7}, 255, {0, 50, 100, 100, 7}},
        {{0, 50, 100, 100, 7}, 0, {100, 150, 200, 0, 7}},
        {{100, 100, 100, 100, 7}, 127, {101, 101, 101, 99, 7}},
        // The grey component is 400: black takes 255 of it and the inks keep the rest.
        {{200, 220, 240, 200, 7}, 255, {145, 165, 185, 255, 7}},
    };
    for (const auto& c : cases) {
        CMYKA p = c.before;
        QVSetCMYKAPixelKRatio(p.data(), c.ratio);
        EXPECT_EQ(p, c.after) << c.ratio;
    }
}

TEST(PixelColor, ConversionsBetweenRGBAAndCMYKA) {
    RGBA rgba{1, 2, 3, 77};
    // Each light is 255 − ink − black: 255 − 200 − 100 is negative and becomes 0, and the others
    // are 155 and 125.
    QVConvertCMYKAToRGBAPixel(CMYKA{200, 0, 30, 100, 5}.data(), rgba.data());
    EXPECT_EQ(rgba, (RGBA{0, 155, 125, 77}));  // red clamped; alpha not written

    struct Case {
        RGBA rgb;
        uint16_t ratio;
        CMYKA cmyk;
    } cases[] = {
        {{255, 0, 0, 0}, 255, {0, 255, 255, 0, 9}},
        {{100, 100, 100, 0}, 255, {0, 0, 0, 155, 9}},
        {{100, 100, 100, 0}, 128, {78, 78, 78, 77, 9}},
        {{100, 100, 100, 0}, 0, {155, 155, 155, 0, 9}},
    };
    for (const auto& c : cases) {
        // The ones show that each ink and black is written, even when the result is 0. The 9 shows
        // that alpha is not.
        CMYKA out{1, 1, 1, 1, 9};
        QVConvertRGBAToCMYKAPixel(c.rgb.data(), out.data(), c.ratio);
        EXPECT_EQ(out, c.cmyk) << c.ratio;
    }
}

TEST(PixelColor, CMYKAGettersWorkOnTheLight) {
    EXPECT_EQ(QVCMYKAPixelIntensity(CMYKA{0, 0, 0, 0, 0}.data()), 255);
    EXPECT_EQ(QVCMYKAPixelIntensity(CMYKA{255, 0, 0, 0, 0}.data()), 178);
    EXPECT_EQ(QVCMYKAPixelIntensity(CMYKA{200, 10, 10, 100, 0}.data()), 101);  // red clamped
    EXPECT_EQ(QVCMYKAPixelHue(CMYKA{0, 255, 255, 90, 0}.data()), 3600);        // black ignored
    EXPECT_EQ(QVCMYKAPixelHue(CMYKA{255, 0, 255, 0, 0}.data()), 1200);
    // Black is left out here too: the inks alone give light of 200, 100, 50. Taking off the black
    // of 200 would leave 0 in each channel.
    EXPECT_EQ(QVCMYKAPixelSaturation(CMYKA{55, 155, 205, 200, 0}.data()), 191);
    // Brightness does count black: 255 − 30 − 100 = 125. In the next case 255 − 200 − 100 is
    // clamped to 0.
    EXPECT_EQ(QVCMYKAPixelBrightness(CMYKA{40, 30, 50, 100, 0}.data()), 125);
    EXPECT_EQ(QVCMYKAPixelBrightness(CMYKA{200, 200, 200, 100, 0}.data()), 0);
}

// Without black, each CMYK setter is the RGB setter on the complemented inks.
TEST(PixelColor, CMYKASettersMirrorTheRGBAOnes) {
    using RGBSetter = void (*)(uint8_t*, uint16_t);
    const std::pair<RGBSetter, RGBSetter> setters[] = {
        {QVSetRGBAPixelHue, QVSetCMYKAPixelHue},
        {QVSetRGBAPixelSaturation, QVSetCMYKAPixelSaturation},
        {QVSetRGBAPixelBrightness, QVSetCMYKAPixelBrightness},
        {QVSetRGBAPixelIntensity, QVSetCMYKAPixelIntensity},
    };
    const RGBA pixels[] = {{200, 100, 50, 255}, {0, 0, 1, 255}, {12, 240, 130, 255}};
    for (size_t s = 0; s < std::size(setters); ++s) {
        for (const RGBA& p : pixels) {
            for (uint16_t v : {uint16_t(0), uint16_t(77), uint16_t(200)}) {
                RGBA rgb = p;
                setters[s].first(rgb.data(), v);
                // The complement is taken from the original pixel, not from the one just set, so
                // both setters start from the same colour.
                CMYKA cmyk{uint8_t(255 - p[0]), uint8_t(255 - p[1]), uint8_t(255 - p[2]), 0, 42};
                setters[s].second(cmyk.data(), v);
                EXPECT_EQ(cmyk, (CMYKA{uint8_t(255 - rgb[0]), uint8_t(255 - rgb[1]),
                                       uint8_t(255 - rgb[2]), 0, 42}))
                    << "setter " << s << " value " << v;
            }
        }
    }
}

TEST(PixelColor, CMYKASettersKeepTheBlackRatio) {
    CMYKA p{60, 160, 210, 40, 3};  // ratio 255·40/100 = 102
    // The brightness starts at 255 − 60 − 40 = 155. To reach 150, the smallest ink and black must
    // add up to 105, and keeping the ratio gives black about 42 of that.
    QVSetCMYKAPixelBrightness(p.data(), 150);
    EXPECT_EQ(QVCMYKAPixelBrightness(p.data()), 150);
    EXPECT_NEAR(QVCMYKAPixelKRatio(p.data()), 102, 1);
    EXPECT_GT(p[3], 0);
    p = {60, 160, 210, 40, 3};
    QVSetCMYKAPixelIntensity(p.data(), 120);
    EXPECT_NEAR(QVCMYKAPixelIntensity(p.data()), 120, 2);
    EXPECT_NEAR(QVCMYKAPixelKRatio(p.data()), 102, 1);
    EXPECT_EQ(p[4], 3);
    p = {60, 160, 210, 40, 3};
    // Hue is worked out from the inks alone, so this setter has no need to move black.
    QVSetCMYKAPixelHue(p.data(), 1200);
    EXPECT_EQ(p[3], 40);  // black untouched
    EXPECT_EQ(QVCMYKAPixelHue(p.data()), 1200);
}

TEST(PixelColor, ColoursAndPixels) {
    // All 256 byte values must survive the trip through a colour exactly, so the conversion back
    // has to round. Counting one byte up and the other down keeps neighbouring channels from being
    // mistaken for each other, except near the middle.
    for (int v = 0; v <= 255; ++v) {
        const uint8_t b = uint8_t(v), c = uint8_t(255 - v);
        // Left uninitialised, so the comparison holds only if the function writes all four bytes,
        // alpha included.
        RGBA rgba;
        QVRGBAPixelFromColor(QVColorFromRGBAPixel(RGBA{b, c, b, c}.data()), rgba.data());
        EXPECT_EQ(rgba, (RGBA{b, c, b, c}));
        CMYKA cmyka;
        QVCMYKAPixelFromColor(QVColorFromCMYKAPixel(CMYKA{b, c, 0, b, c}.data()), cmyka.data());
        EXPECT_EQ(cmyka, (CMYKA{b, c, 0, b, c}));
    }
    EXPECT_EQ(QVColorFromRGBAPixel(RGBA{0, 0, 0, 0}.data()).colorSpaceName(),
              NSCalibratedRGBColorSpace);
    EXPECT_EQ(QVColorFromCMYKAPixel(CMYKA{0, 0, 0, 0, 0}.data()).colorSpaceName(),
              NSDeviceCMYKColorSpace);

    RGBA rgba;
    // Components round to the nearest byte: 0.5·255 = 127.5 becomes 128 and 0.25·255 = 63.75
    // becomes 64.
    QVRGBAPixelFromColor(Color::colorWithCalibratedRed(1, 0.5f, 0, 0.25f), rgba.data());
    EXPECT_EQ(rgba, (RGBA{255, 128, 0, 64}));
    QVRGBAPixelFromColor(Color::colorWithCalibratedWhite(0.5f, 1), rgba.data());
    EXPECT_EQ(rgba, (RGBA{128, 128, 128, 255}));
    CMYKA cmyka;
    // An RGB colour is turned into inks without black: the complement of red is 0, 255, 255.
    QVCMYKAPixelFromColor(Color::colorWithCalibratedRed(1, 0, 0, 0.5f), cmyka.data());
    EXPECT_EQ(cmyka, (CMYKA{0, 255, 255, 0, 128}));
}

}  // namespace
