/*
 * Compares the histogram of each bitmap layout with one counted directly from the working pixels.
 * The counts lie in blocks of 256, one per channel in working order, with alpha last. Whole
 * vectors are compared, so blocks that a layout does not use must be zero too.
 */
#include "analysis/QVImageHistogram.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

#include "tests/analysis/AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Histogram = std::vector<uint64_t>;

Histogram histogramOf(const BitmapImageRep& bitmap) {
    Histogram h(QVHistogramCounts, 12345);  // not zero, so clearing is tested too
    imageHistogram(bitmap, h.data());
    return h;
}

// Counted straight from the working pixels.
Histogram expectedHistogram(const std::vector<uint8_t>& pixels, int bytesPerPixel) {
    // Channel c with value v is counted at c × 256 + v. CMYKA needs five blocks, so
    // QVHistogramCounts must be at least 1280.
    Histogram h(QVHistogramCounts, 0);
    for (size_t i = 0; i < pixels.size(); i += bytesPerPixel)
        for (int c = 0; c < bytesPerPixel; ++c) ++h[c * 256 + pixels[i + c]];
    return h;
}

TEST(ImageHistogram, FastPathsAgreeWithTheRowReader) {
    const int w = 270, h = 5;
    const std::vector<uint8_t> rgba = patternRGBA(w, h, 9);
    const Histogram expected = expectedHistogram(rgba, 4);
    const Layout layouts[] = {
        {"meshed RGB", 8, 3, false, false, &NSDeviceRGBColorSpace},       // meshed fast path
        {"planar RGB", 8, 3, false, true, &NSCalibratedRGBColorSpace},    // planar fast path
        {"planar RGBA", 8, 4, true, true, &NSCalibratedRGBColorSpace},    // planar, with alpha
        {"meshed RGBA", 8, 4, true, false, &NSCalibratedRGBColorSpace},   // row reader
        {"4-bit planar RGB", 4, 3, false, true, &NSDeviceRGBColorSpace},  // row reader
    };
    for (const Layout& layout : layouts) {
        auto bitmap = bitmapWithPixels(layout, w, h, rgba);
        const Histogram got = histogramOf(*bitmap);
        EXPECT_EQ(got, expected) << layout.name;
        // The alpha block must count every pixel as 255, also in layouts that store no alpha: 270
        // × 5 = 1350 at index 1023.
        EXPECT_EQ(got[3 * 256 + 255], uint64_t(w * h)) << layout.name;
    }
}

TEST(ImageHistogram, CMYKChannels) {
    const int w = 9, h = 4;
    std::vector<uint8_t> cmyka;
    // Each ink follows its own sequence, and none wraps, as i stops at 35 and 35 × 7 = 245.
    // Swapped channels would therefore change the counts.
    for (int i = 0; i < w * h; ++i)
        cmyka.insert(cmyka.end(),
                     {uint8_t(i * 7), uint8_t(i * 3), uint8_t(255 - i), uint8_t(i), 255});
    const Histogram expected = expectedHistogram(cmyka, 5);
    for (const Layout& layout : {Layout{"planar CMYK", 8, 4, false, true, &NSDeviceCMYKColorSpace},
                                 Layout{"meshed CMYK", 8, 4, false, false, &NSDeviceCMYKColorSpace},
                                 Layout{"planar CMYKA", 8, 5, true, true, &NSDeviceCMYKColorSpace}})
        EXPECT_EQ(histogramOf(*bitmapWithPixels(layout, w, h, cmyka)), expected) << layout.name;
}

TEST(ImageHistogram, GreyFillsRedGreenAndBlue) {
    const Layout grey2{"2-bit grey", 2, 1, false, false, &NSCalibratedWhiteColorSpace};
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 10; ++i) {
        // Two bits hold exactly the levels 0, 85, 170 and 255. Ten pixels use them 3, 3, 2 and 2
        // times, and the same counts must appear in the red, green and blue blocks.
        const uint8_t g = uint8_t(85 * (i % 4));
        rgba.insert(rgba.end(), {g, g, g, 255});
    }
    EXPECT_EQ(histogramOf(*bitmapWithPixels(grey2, 5, 2, rgba)), expectedHistogram(rgba, 4));
}

}  // namespace
