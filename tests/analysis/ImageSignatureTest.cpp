/*
 * Checks how a picture is reduced to a string of coarse colour digits. The full signature has 34
 * characters: nine for a 3 × 3 grid, then twenty-five for a 5 × 5 grid, each read row by row from
 * the top. A digit averages the pixels of its area, keeps two bits of each channel and adds
 * 16·green + 4·red + blue to '0'. The tests build pictures as working bytes, load them into a
 * bitmap of a given layout and compare the digits.
 */
#include "analysis/QVImageSignature.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

#include "tests/analysis/AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Layout meshedRGB{"meshed RGB", 8, 3, false, false, &NSDeviceRGBColorSpace};
const Layout meshedCMYK{"meshed CMYK", 8, 4, false, false, &NSDeviceCMYKColorSpace};

using PixelAt = std::vector<uint8_t> (*)(int x, int y);

// Rows are appended from the top. The size of a pixel is whatever `at` returns, so it must suit
// the layout: four bytes for RGB, five for CMYK, each ending in alpha even where the layout stores
// none.
std::vector<uint8_t> picture(int w, int h, PixelAt at) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::vector<uint8_t> p = at(x, y);
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
    return pixels;
}

TEST(ImageSignature, FlatAndTwoTonePictures) {
    struct Case {
        const char* what;
        const Layout& layout;
        int w, h;
        PixelAt at;
        std::string signature;
    } cases[] = {
        {"black", meshedRGB, 7, 5,
         [](int, int) {
             return std::vector<uint8_t>{0, 0, 0, 255};
         },
         std::string(34, '0')},
        {"white", meshedRGB, 7, 5,
         [](int, int) {
             return std::vector<uint8_t>{255, 255, 255, 255};
         },
         std::string(34, 'o')},
        {"white CMYK", meshedCMYK, 4, 4,
         [](int, int) {
             return std::vector<uint8_t>{0, 0, 0, 0, 255};
         },
         std::string(34, 'o')},
        // Red left of blue: the middle column of each resolution sees both.
        {"red | blue", meshedRGB, 6, 6,
         [](int x, int) {
             // Red is 4·3 = 12, '<', and blue is 3. Half of each averages 127, level 1, so 4 + 1
             // gives '5'. In the finer grid '9' is 4·2 + 1, from averages of 170 and 85: two parts
             // red to one blue.
             return x < 3 ? std::vector<uint8_t>{255, 0, 0, 255}
                          : std::vector<uint8_t>{0, 0, 255, 255};
         },
         "<53<53<53"
         "<<933<<933<<933<<933<<933"},
        // White above black, rows from the top.
        {"white / black", meshedRGB, 6, 6,
         [](int, int y) {
             // An even mix averages 127, level 1 in each channel: 16 + 4 + 1 = 21, 'E'. Two parts
             // white to one black average 170, level 2: 32 + 8 + 2 = 42, 'Z'.
             return y < 3 ? std::vector<uint8_t>{255, 255, 255, 255}
                          : std::vector<uint8_t>{0, 0, 0, 255};
         },
         "oooEEE000"
         "ooooooooooZZZZZ0000000000"},
        {"white / black CMYK", meshedCMYK, 6, 6,
         [](int, int y) {
             return y < 3 ? std::vector<uint8_t>{0, 0, 0, 0, 255}
                          : std::vector<uint8_t>{0, 0, 0, 255, 255};
         },
         "oooEEE000"
         "ooooooooooZZZZZ0000000000"},
    };
    for (const Case& c : cases) {
        auto bitmap = bitmapWithPixels(c.layout, c.w, c.h, picture(c.w, c.h, c.at));
        EXPECT_EQ(imageSignature(*bitmap), c.signature) << c.what;
    }
}

TEST(ImageSignature, DigitForArea) {
    // Columns: black, white, (200, 100, 50), white.
    auto bitmap = bitmapWithPixels(meshedRGB, 4, 2, picture(4, 2, [](int x, int) {
                                       const uint8_t v = x % 2 ? 255 : 0;
                                       return x == 2 ? std::vector<uint8_t>{200, 100, 50, 255}
                                                     : std::vector<uint8_t>{v, v, v, 255};
                                   }));
    struct Case {
        // The ranges are half-open, so 1 to 2 is the single column 1.
        int x0, x1, y0, y1;
        char digit;
    } cases[] = {
        {0, 4, 0, 2, '0' + 16 * 2 + 4 * 2 + 2},  // averages 177, 152, 140
        {1, 2, 0, 2, 'o'},
        {2, 3, 1, 2, '0' + 16 * 1 + 4 * 3 + 0},
        {-9, 1, -9, 9, '0'},                      // clipped to the black column
        {1, 99, 0, 1, '0' + 16 * 3 + 4 * 3 + 2},  // 236, 203, 186
        {10, 20, 0, 2, '0'},                      // wholly outside: empty
        {3, 1, 0, 2, '0'},                        // reversed: empty
        {0, 4, 2, 0, '0'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digitForArea(*bitmap, c.x0, c.x1, c.y0, c.y1), c.digit)
            << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1;
}

TEST(ImageSignature, CMYKLightIsSummedUnclamped) {
    // Full cyan on full black has red 255 − 255 − 255 = −255, which cancels a white pixel's
    // red: the average red is 0, green and blue 127.
    auto bitmap = bitmapWithPixels(meshedCMYK, 2, 1, {255, 0, 0, 255, 255, 0, 0, 0, 0, 255});
    // Clamping each pixel before the sum would leave red at 127 as well and add another 4 to the
    // digit.
    EXPECT_EQ(digitForArea(*bitmap, 0, 2, 0, 1), '0' + 16 + 1);
    // A negative sum gives 0.
    auto ink = bitmapWithPixels(meshedCMYK, 1, 1, {255, 255, 255, 255, 255});
    EXPECT_EQ(digitForArea(*ink, 0, 1, 0, 1), '0');
}

TEST(ImageSignature, SignatureSize) {
    auto bitmap = bitmapWithPixels(meshedRGB, 3, 2, std::vector<uint8_t>(24, 128));
    // The length is the square of the resolution, even where the grid is finer than the 3 × 2
    // picture.
    EXPECT_EQ(signatureWithResolution(*bitmap, 7).size(), 49u);
    EXPECT_EQ(signatureWithResolution(*bitmap, 0), "");
    EXPECT_EQ(signatureWithResolution(*bitmap, 1), "Z");  // grey 128: 2 in each channel
}

}  // namespace
