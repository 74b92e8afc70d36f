/*
 * Checks that colour counting, histogram, signature, plane extraction and clearing refuse bitmaps
 * with too few samples for their colour space. Each case builds such a bitmap, fills it with a
 * known byte and runs the functions in turn, expecting an empty result or untouched data.
 */
#include "analysis/QVBitmapRectangle.h"
#include "analysis/QVColorCounter.h"
#include "analysis/QVImageHistogram.h"
#include "analysis/QVImageSignature.h"
#include "analysis/QVPlaneExtract.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Color.h"
#include "platform/image/ColorSpaceNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The platform accepts bitmaps whose samples per pixel are too few for their colour space;
// the row readers would read past each pixel. Every measure leaves them alone.
TEST(UnfitLayout, BitmapsWithTooFewSamplesAreLeftAlone) {
    // RGB needs three samples and CMYK four, plus one for alpha. Each case is exactly one short.
    struct Case {
        int samples;
        bool alpha;
        const std::string* space;
    } cases[] = {{2, false, &NSDeviceRGBColorSpace},
                 {3, true, &NSCalibratedRGBColorSpace},
                 {3, false, &NSDeviceCMYKColorSpace},
                 {4, true, &NSDeviceCMYKColorSpace}};
    for (const Case& c : cases) {
        auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 5, 3, 8, c.samples, c.alpha,
                                                               false, *c.space, 0, 0);
        ASSERT_TRUE(bitmap);
        // Rows have no padding, so 5 × 3 pixels take 15 · samples bytes.
        std::fill(bitmap->bitmapData(), bitmap->bitmapData() + 15 * c.samples, 200);
        EXPECT_EQ(numberOfColors(*bitmap), 0);
        // Starts at 1 so that the zeros expected below show the counts were cleared and not merely
        // left alone.
        std::vector<uint64_t> histogram(QVHistogramCounts, 1);
        imageHistogram(*bitmap, histogram.data());
        EXPECT_EQ(histogram, std::vector<uint64_t>(QVHistogramCounts, 0));
        EXPECT_EQ(imageSignature(*bitmap), std::string(34, '0'));
        EXPECT_FALSE(extractPlane(*bitmap, 0));
        EXPECT_FALSE(extractPlane(*bitmap, 0, true));
        clearWithColor(*bitmap, Color::blackColor());
        // This is the first byte of the last pixel; clearing to black would have changed the 200.
        EXPECT_EQ(bitmap->bitmapData()[14 * c.samples], 200);
    }
}

}  // namespace
