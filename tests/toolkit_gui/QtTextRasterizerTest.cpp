/*
 * Checks that text is measured and drawn through Qt with the right font, place and colour, first
 * directly and then by way of a halo view. Measures come back in unscaled units, while the bitmap
 * is in pixels, so a measure has to be multiplied by the scale before the two are compared. The
 * halo view finds its rasterizer through a current one that the test sets and takes away again.
 */
#include "toolkit/gui/QtTextRasterizer.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"
#include "toolkit/QVHaloTextView.h"

TEST(QtTextRasterizer, HelveticaBoldIsTheDesktopsBoldSansSerif) {
    const QFont bold = QtTextRasterizer::qFont({"Helvetica-Bold", 14}, 4);
    EXPECT_TRUE(bold.bold());
    EXPECT_FALSE(bold.italic());
    // The size is multiplied by the scale: 14 * 4 = 56 pixels.
    EXPECT_EQ(bold.pixelSize(), 56);
    EXPECT_FALSE(QtTextRasterizer::qFont({"Helvetica", 12}, 1).bold());
    EXPECT_TRUE(QtTextRasterizer::qFont({"Helvetica-BoldOblique", 12}, 1).italic());
}

TEST(QtTextRasterizer, DrawsTheTextAtItsBaseLineInItsColour) {
    QtTextRasterizer rasterizer;
    const Graphics::Font font{"Helvetica-Bold", 14};
    const QVTextRasterizer::Metrics m = rasterizer.measure("Hello", font, 4);
    EXPECT_GT(m.width, 20);
    EXPECT_LT(m.width, 60);
    // The descender is measured upward from the base line and is therefore negative; its depth
    // stays under half the font size of 14.
    EXPECT_LT(m.descender, 0);
    EXPECT_GT(m.descender, -7);

    // The point (5, 5) is unscaled with y up, so at scale 4 the text starts 20 pixels from the
    // left and its base line lies 20 above the bottom.
    const auto bitmap = rasterizer.rasterize(400, 100, 4, "Hello", font,
                                             {{Point{5, 5}, Color::colorWithCalibratedRed(1, 0, 0, 1)}});
    ASSERT_TRUE(bitmap);
    uint8_t* planes[5];
    bitmap->getBitmapDataPlanes(planes);
    // The bounds start beyond the opposite edges, so the first inked pixel replaces all four.
    int opaque = 0, top = 100, bottom = -1, left = 400, right = -1;
    std::vector<uint8_t> row(400 * 4);
    for (int y = 0; y < 100; ++y) {
        QVGetRowRGBA(planes, row.data(), 0, y, 400, bitmap->bytesPerRow(), 8, 4, bitmap->colorSpaceName(),
                     false, true);
        for (int x = 0; x < 400; ++x) {
            const uint8_t* p = &row[x * 4];
            if (p[3] == 0) continue;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
            // Colour is checked on fully covered pixels alone; the smoothed edges are partly
            // transparent.
            if (p[3] == 255) {
                ++opaque;
                EXPECT_EQ(p[0], 255);
                EXPECT_EQ(p[1], 0);
            }
        }
    }
    EXPECT_GT(opaque, 200);
    // "Hello" has no descender: it stands on the base line, 20 pixels above the bottom.
    EXPECT_NEAR(bottom, 100 - 20 - 1, 2);
    EXPECT_NEAR(left, 20, 8);  // the H stands a little right of its origin
    // The advance width also holds the space beside the letters, so the inked width only comes
    // near it.
    EXPECT_NEAR(right - left, m.width * 4, 8);
    // With the base line near row 80, this asks for letters more than 20 pixels high.
    EXPECT_LT(top, 60);
}

TEST(QtTextRasterizer, AHaloViewBuildsItsPictureThroughIt) {
    QtTextRasterizer rasterizer;
    QVTextRasterizer::setCurrent(&rasterizer);
    QVHaloTextView view(Rect(0, 0, 120, 30));
    view.setTitle("Halo");
    view.buildImage();
    // Taken away before the first ASSERT, which would leave the test early and let the pointer
    // outlive the local rasterizer.
    QVTextRasterizer::setCurrent(nullptr);
    ASSERT_NE(view.image(), nullptr);
    EXPECT_EQ(view.image()->width, 120);
    EXPECT_EQ(view.image()->height, 30);
    // The white halo makes pixels around the black text white and partly opaque.
    int haloPixels = 0, textPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint8_t* p = view.image()->pixelAt(x, y);
            if (p[3] == 255 && p[0] < 40) ++textPixels;
            // In premultiplied white the red value equals the alpha, for instance 100 at alpha
            // 100; the 3 allows for rounding.
            if (p[3] > 0 && p[3] < 255 && p[0] + 3 >= p[3]) ++haloPixels;  // white, premultiplied
        }
    EXPECT_GT(textPixels, 20);
    EXPECT_GT(haloPixels, 100);
}
