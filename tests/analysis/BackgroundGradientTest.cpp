/*
 * Checks the gradient images pixel by pixel: their direction, rounding, colour space, refusal of
 * bad arguments, sharing and dependence on the screen depth. Each test asks for a background,
 * unwraps its single bitmap and compares raw samples with levels worked out by hand. Screen depth
 * and monochrome grey are static settings that all the tests share, so the test that changes them
 * has to set them back before it ends.
 */
#include "analysis/QVBackgroundGradient.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Color.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Color black = Color::colorWithCalibratedWhite(0, 1);
const Color white = Color::colorWithCalibratedWhite(1, 1);
const Color red = Color::colorWithCalibratedRed(1, 0, 0, 1);
const Color blue = Color::colorWithDeviceRed(0, 0, 1, 1);

// Null stands for a missing image, for one without exactly one representation and for a
// representation that is not a bitmap, so callers need a single assertion.
std::shared_ptr<BitmapImageRep> bitmapOf(const std::shared_ptr<Image>& image) {
    if (!image || image->representations().size() != 1) return nullptr;
    return std::dynamic_pointer_cast<BitmapImageRep>(image->representations().front());
}

// The first sample of every pixel, row by row from the top.
std::vector<int> levels(const BitmapImageRep& bitmap) {
    std::vector<int> out;
    // Stepping by the number of samples is right for 8-bit meshed data only, where the samples of
    // a pixel lie next to each other.
    const int step = bitmap.samplesPerPixel();
    for (int y = 0; y < bitmap.pixelsHigh(); ++y)
        for (int x = 0; x < bitmap.pixelsWide(); ++x)
            out.push_back(bitmap.bitmapData()[y * bitmap.bytesPerRow() + x * step]);
    return out;
}

// Copies whole rows, including any padding after the last pixel, so comparing two results needs
// equal row lengths as well as equal pixels.
std::vector<uint8_t> bytes(const BitmapImageRep& bitmap) {
    const uint8_t* data = bitmap.bitmapData();
    return {data, data + bitmap.bytesPerRow() * bitmap.pixelsHigh()};
}

TEST(BackgroundGradient, TopToBottomRamp) {
    auto image = QVBackgroundGradient::newBackground(black, white, Size{1.4f, 9.6f}, 5, false);
    auto bitmap = bitmapOf(image);
    ASSERT_TRUE(bitmap);
    // The image keeps the fractional size it was asked for, while the bitmap has whole pixels: 1.4
    // becomes 1 and 9.6 becomes 10.
    EXPECT_EQ(image->size(), (Size{1.4f, 9.6f}));
    EXPECT_EQ(bitmap->pixelsWide(), 1);
    EXPECT_EQ(bitmap->pixelsHigh(), 10);
    EXPECT_EQ(bitmap->samplesPerPixel(), 1);
    EXPECT_EQ(bitmap->colorSpaceName(), NSCalibratedWhiteColorSpace);
    // Row y of the ten has the level 255 × y / 9 rounded down: row 2 gives 56.67, stored as 56,
    // and row 9 reaches exactly 255.
    EXPECT_EQ(levels(*bitmap), (std::vector<int>{0, 28, 56, 85, 113, 141, 170, 198, 226, 255}));
}

// Types t and (t + 4) mod 8 run in opposite directions. A diagonal counts steps along both axes: 3
// × 2 pixels have 2 + 1 = 3 steps, so type 4 has the level 255 × (x + y) / 3, which gives 0, 85,
// 170 in the top row and 85, 170, 255 below it.
TEST(BackgroundGradient, EightDirections) {
    // A 3 × 2 gradient from black to white, levels row by row from the top.
    struct Case {
        int type;
        std::vector<int> levels;
    } cases[] = {
        {3, {0, 127, 255, 0, 127, 255}},  // left to right
        {4, {0, 85, 170, 85, 170, 255}},  // top left to bottom right
        {5, {0, 0, 0, 255, 255, 255}},    // top to bottom
        {6, {170, 85, 0, 255, 170, 85}},  // top right to bottom left
        {7, {255, 127, 0, 255, 127, 0}}, {0, {255, 170, 85, 170, 85, 0}},
        {1, {255, 255, 255, 0, 0, 0}},   {2, {85, 170, 255, 0, 85, 170}},
    };
    for (const Case& c : cases) {
        auto bitmap =
            bitmapOf(QVBackgroundGradient::newBackground(black, white, Size{3, 2}, c.type, false));
        // The assertion ends the test at the first type without a bitmap, since the next line
        // dereferences it.
        ASSERT_TRUE(bitmap) << c.type;
        EXPECT_EQ(levels(*bitmap), c.levels) << "type " << c.type;
    }
}

TEST(BackgroundGradient, ColourGradients) {
    // Red to blue from the right must equal blue to red from the left, byte for byte. The two
    // colours come from different RGB spaces, calibrated and device, and the result is calibrated.
    auto forward = bitmapOf(QVBackgroundGradient::newBackground(red, blue, Size{5, 3}, 7, false));
    auto reverse = bitmapOf(QVBackgroundGradient::newBackground(blue, red, Size{5, 3}, 3, false));
    ASSERT_TRUE(forward && reverse);
    EXPECT_EQ(forward->colorSpaceName(), NSCalibratedRGBColorSpace);
    EXPECT_EQ(forward->samplesPerPixel(), 3);
    EXPECT_FALSE(forward->hasAlpha());
    EXPECT_EQ(bytes(*forward), bytes(*reverse));
    // Five columns make four steps of 63.75, each sample rounded down by itself: the middle pixel
    // is 127, 0, 127, so its red and blue add up to 254 and not 255.
    const uint8_t* row = forward->bitmapData();
    EXPECT_EQ(std::vector<int>(row, row + 15),
              (std::vector<int>{0, 0, 255, 63, 0, 191, 127, 0, 127, 191, 0, 63, 255, 0, 0}));
}

TEST(BackgroundGradient, SingleColumnAndBadArguments) {
    // One column leaves a left-to-right gradient no steps to divide by. It must come out in the
    // first colour, here red, so the first sample of each row is 255.
    auto column = bitmapOf(QVBackgroundGradient::newBackground(red, blue, Size{1, 4}, 3, false));
    ASSERT_TRUE(column);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(column->bitmapData()[y * column->bytesPerRow()], 255);
    // A single pixel has no steps along either axis of a diagonal and still has to give a bitmap.
    EXPECT_TRUE(bitmapOf(QVBackgroundGradient::newBackground(red, blue, Size{1, 1}, 4, false)));
    // Null is expected for a width that rounds to 0, a negative width, a height far beyond the
    // range of int, and types on either side of 0 to 7.
    EXPECT_FALSE(QVBackgroundGradient::newBackground(red, blue, Size{0.4f, 4}, 3, false));
    EXPECT_FALSE(QVBackgroundGradient::newBackground(red, blue, Size{-5, 4}, 3, false));
    EXPECT_FALSE(QVBackgroundGradient::newBackground(red, blue, Size{4, 1e30f}, 3, false));
    EXPECT_FALSE(QVBackgroundGradient::newBackground(red, blue, Size{4, 4}, 8, false));
    EXPECT_FALSE(QVBackgroundGradient::newBackground(red, blue, Size{4, 4}, -1, false));
}

TEST(BackgroundGradient, SharedBackgrounds) {
    // Only a weak pointer is kept, so the returned image would be gone after this statement if
    // nothing else owned it.
    std::weak_ptr<Image> first =
        QVBackgroundGradient::newBackground(red, white, Size{6, 4}, 4, true);
    ASSERT_FALSE(first.expired());  // the shared list keeps it
    // A width of 6.2 rounds to the same 6 pixels, so it finds the image made for 6.
    auto again = QVBackgroundGradient::newBackground(red, white, Size{6.2f, 4}, 4, true);
    EXPECT_EQ(again, first.lock());
    // The same direction the other way round is the same picture.
    EXPECT_EQ(QVBackgroundGradient::newBackground(white, red, Size{6, 4}, 0, true), again);

    // Each request differs from the shared one in a single respect: the sharing flag, the height,
    // the direction, then the second colour.
    EXPECT_NE(QVBackgroundGradient::newBackground(red, white, Size{6, 4}, 4, false), again);
    EXPECT_NE(QVBackgroundGradient::newBackground(red, white, Size{6, 5}, 4, true), again);
    EXPECT_NE(QVBackgroundGradient::newBackground(red, white, Size{6, 4}, 5, true), again);
    EXPECT_NE(QVBackgroundGradient::newBackground(red, black, Size{6, 4}, 4, true), again);
}

TEST(BackgroundGradient, ScreenDepth) {
    QVBackgroundGradient::setScreenDepth(1, 8);  // grey screen: the colours' white levels
    auto grey = bitmapOf(QVBackgroundGradient::newBackground(red, white, Size{2, 1}, 3, false));
    QVBackgroundGradient::setScreenDepth(1, 2);  // few grey levels: one flat grey
    QVBackgroundGradient::setMonochromeGray(0.5);
    // Read here because the setting is changed again before the checks. 0.5 × 255 = 127.5 is
    // rounded up, so 128 / 255 comes back rather than 0.5.
    const double monochrome = QVBackgroundGradient::monochromeGray();
    auto flat = bitmapOf(QVBackgroundGradient::newBackground(red, white, Size{2, 1}, 3, false));
    // The settings are put back ahead of the assertions, because a failed ASSERT returns at once
    // and would leave the grey screen to later tests.
    QVBackgroundGradient::setMonochromeGray(170 / 255.0);
    QVBackgroundGradient::setScreenDepth(3, 8);

    ASSERT_TRUE(grey && flat);
    EXPECT_EQ(grey->samplesPerPixel(), 1);
    EXPECT_EQ(levels(*grey), (std::vector<int>{76, 255}));
    EXPECT_DOUBLE_EQ(monochrome, 128 / 255.0);
    EXPECT_EQ(levels(*flat), (std::vector<int>{128, 128}));
    EXPECT_DOUBLE_EQ(QVBackgroundGradient::monochromeGray(), 170 / 255.0);
}

}  // namespace
