/*
 * Checks that one plane of a bitmap can be taken out, either as an 8-bit grey bitmap or in the
 * bitmap's own layout with the other planes blanked. Test pixels are made in working form, four
 * bytes for grey and RGB and five for CMYK, and loaded into each layout. The expected result is
 * computed from those same bytes, so the bitmap's own storage, meshed or planar, never enters the
 * expectation. Plane numbers count the colour samples first, with alpha, if present, last.
 */
#include "analysis/QVPlaneExtract.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

#include "tests/analysis/AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The values are the name, bits per sample, samples per pixel including alpha, whether there is
// alpha, whether the planes are separate, and the colour space.
const Layout meshedRGB{"meshed RGB", 8, 3, false, false, &NSDeviceRGBColorSpace};
const Layout planarRGB{"planar RGB", 8, 3, false, true, &NSCalibratedRGBColorSpace};
const Layout meshedRGBA{"meshed RGBA", 8, 4, true, false, &NSCalibratedRGBColorSpace};
const Layout planar4RGB{"4-bit planar RGB", 4, 3, false, true, &NSDeviceRGBColorSpace};
const Layout greyAlpha{"grey with alpha", 8, 2, true, false, &NSCalibratedWhiteColorSpace};
const Layout grey1{"1-bit grey", 1, 1, false, false, &NSDeviceWhiteColorSpace};
const Layout meshedCMYK{"meshed CMYK", 8, 4, false, false, &NSDeviceCMYKColorSpace};
const Layout planarCMYKA{"planar CMYKA", 8, 5, true, true, &NSDeviceCMYKColorSpace};

// Byte `at` of every working pixel.
std::vector<uint8_t> channel(const std::vector<uint8_t>& pixels, int bytes, int at) {
    std::vector<uint8_t> out;
    // Steps one whole pixel at a time: with bytes = 4 and at = 1 it collects bytes 1, 5, 9 and so
    // on.
    for (size_t i = at; i < pixels.size(); i += bytes) out.push_back(pixels[i]);
    return out;
}

// Finds each row through bytesPerRow, since a row may be longer than its pixels. It reads one byte
// per pixel and so suits only 8-bit grey.
std::vector<uint8_t> greyPixels(const BitmapImageRep& grey) {
    std::vector<uint8_t> out;
    for (int y = 0; y < grey.pixelsHigh(); ++y)
        for (int x = 0; x < grey.pixelsWide(); ++x)
            out.push_back(grey.bitmapData()[y * grey.bytesPerRow() + x]);
    return out;
}

// Compares addresses, not text, so a layout must point at the named constant itself and not at a
// copy of the string.
bool isCMYK(const Layout& layout) { return layout.colorSpaceName == &NSDeviceCMYKColorSpace; }
// The bool counts as 1, so grey with alpha has 2 − 1 = 1 colour.
int colorsOf(const Layout& layout) { return layout.samplesPerPixel - layout.hasAlpha; }

// Working pixels that the layout holds exactly: where it has alpha, every third pixel is
// wholly transparent and the rest opaque.
std::vector<uint8_t> pixelsFor(const Layout& layout, int w, int h) {
    const std::vector<uint8_t> rgba = patternRGBA(w, h, 3);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint8_t r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        std::vector<uint8_t> p = {r, g, b, 255};
        if (isCMYK(layout)) {
            // Black is the complement of the first ink, and 255 − r never equals r for a byte, so
            // mixing up these two planes cannot go unnoticed.
            p = {r, g, b, uint8_t(255 - r), 255};
        } else if (colorsOf(layout) == 1) {
            // One bit can hold only black or white, so the value is cut at 128.
            const uint8_t v = layout.bitsPerSample == 1 ? (r & 0x80 ? 255 : 0) : r;
            p = {v, v, v, 255};
        }
        // Colour is zeroed along with alpha. With alpha at either 0 or 255, multiplying colour by
        // it changes nothing, so the bytes can be compared exactly.
        if (layout.hasAlpha && (i / 4) % 3 == 0) std::fill(p.begin(), p.end(), 0);
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(PlaneExtract, EveryPlaneOfEveryLayout) {
    // An odd width makes packed rows end inside a byte: at one bit per pixel, 261 = 32·8 + 5, and
    // at four bits the last byte is half used.
    const int w = 261, h = 3;
    for (const Layout& layout : {meshedRGB, planarRGB, meshedRGBA, planar4RGB, greyAlpha, grey1,
                                 meshedCMYK, planarCMYKA}) {
        const std::vector<uint8_t> pixels = pixelsFor(layout, w, h);
        auto bitmap = bitmapWithPixels(layout, w, h, pixels);
        const int bytes = isCMYK(layout) ? 5 : 4;
        const int colors = colorsOf(layout);
        for (int plane = 0; plane < layout.samplesPerPixel; ++plane) {
            auto grey = extractPlane(*bitmap, plane);
            ASSERT_TRUE(grey) << layout.name << " plane " << plane;
            EXPECT_EQ(grey->colorSpaceName(), NSCalibratedWhiteColorSpace);
            EXPECT_EQ(grey->samplesPerPixel(), 1);
            EXPECT_EQ(grey->bitsPerSample(), 8);
            // Alpha is the last byte of a working pixel whatever its plane number: for grey with
            // alpha, plane 1 is byte 3, as grey fills bytes 0 to 2.
            const int at = plane < colors ? plane : bytes - 1;
            EXPECT_EQ(greyPixels(*grey), channel(pixels, bytes, at))
                << layout.name << " plane " << plane;
        }
        // Plane numbers run from 0 to samplesPerPixel − 1, and those on either side give no
        // bitmap.
        EXPECT_FALSE(extractPlane(*bitmap, -1)) << layout.name;
        EXPECT_FALSE(extractPlane(*bitmap, layout.samplesPerPixel)) << layout.name;
    }
}

TEST(PlaneExtract, KeepingTheBitmapType) {
    const int w = 259, h = 2;
    struct Case {
        const Layout& layout;
        int plane;
    } cases[] = {{meshedRGB, 1},   {planarRGB, 0},  {meshedRGBA, 2}, {meshedRGBA, 3},
                 {greyAlpha, 0},   {greyAlpha, 1},  {grey1, 0},      {meshedCMYK, 3},
                 {planarCMYKA, 1}, {planarCMYKA, 4}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> pixels = pixelsFor(c.layout, w, h);
        auto bitmap = bitmapWithPixels(c.layout, w, h, pixels);
        auto kept = extractPlane(*bitmap, c.plane, true);
        ASSERT_TRUE(kept) << c.layout.name;
        EXPECT_EQ(kept->samplesPerPixel(), bitmap->samplesPerPixel());
        EXPECT_EQ(kept->bitsPerSample(), bitmap->bitsPerSample());
        EXPECT_EQ(kept->isPlanar(), bitmap->isPlanar());
        EXPECT_EQ(kept->hasAlpha(), bitmap->hasAlpha());
        EXPECT_EQ(kept->colorSpaceName(), bitmap->colorSpaceName());

        const int bytes = isCMYK(c.layout) ? 5 : 4;
        const int colors = colorsOf(c.layout);
        // True only for layouts with alpha, since without it the planes end at colors − 1.
        const bool alphaPlane = c.plane == colors;
        std::vector<uint8_t> expected = pixels;
        for (size_t i = 0; i < expected.size(); i += bytes) {
            uint8_t* p = &expected[i];
            // Plane 1 of an RGB pixel r, g, b leaves 0, g, 0, and the alpha plane leaves only
            // alpha. A single grey is exempt because its value stands in all three colour bytes,
            // and clearing two of them would describe a colour that grey cannot hold.
            for (int k = 0; k < bytes - 1; ++k)
                if (alphaPlane || (colors > 1 && k != c.plane)) p[k] = 0;
            // A kept colour plane comes out opaque, so pixels that were transparent turn into
            // solid black.
            if (!alphaPlane) p[bytes - 1] = 255;
        }
        EXPECT_EQ(readPixels(*kept), expected) << c.layout.name << " plane " << c.plane;
    }
    auto bitmap = makeBitmap(meshedRGB, 2, 2);
    // Three samples without alpha end at plane 2, so 3 is refused in this mode as well.
    EXPECT_FALSE(extractPlane(*bitmap, 3, true));
    EXPECT_TRUE(extractPlane(*bitmap, 2, false));
}

}  // namespace
