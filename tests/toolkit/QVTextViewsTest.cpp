/*
 * Checks the two text views with effects and the bitmap steps behind them. A view places its text,
 * has the current rasterizer paint it at four times the size, and reduces the result by 4 × 4
 * blocks; the halo view also spreads a fading colour around the text pixels. The tests replace the
 * rasterizer with one that paints plain bars and remembers the runs it was given. Pixels are
 * compared either as straight colours or as premultiplied bytes, and the two must not be mixed.
 */
#include "toolkit/QVHaloTextView.h"
#include "toolkit/QVShadowTextView.h"

#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/view/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <array>

using Op = RecordingGraphics::Operation;
using Pixel = std::array<uint8_t, 4>;

namespace {

// Eight bits, four interleaved samples with alpha. The two zeros leave the row length and pixel
// size to the bitmap, so callers must step by bytesPerRow(). The tests count on a new bitmap being
// entirely clear.
std::shared_ptr<BitmapImageRep> rgbaBitmap(int wide, int high) {
    return BitmapImageRep::initWithBitmapDataPlanes(nullptr, wide, high, 8, 4, true, false,
                                                    NSCalibratedRGBColorSpace, 0, 0);
}

// Straight RGBA, as the row access gives and takes it.
Pixel get(const BitmapImageRep& b, int x, int y) {
    // The call fills five plane pointers whatever the layout; with interleaved samples the first
    // one holds all the data.
    uint8_t* planes[5];
    b.getBitmapDataPlanes(planes);
    Pixel p;
    QVGetRowRGBA(planes, p.data(), x, y, 1, b.bytesPerRow(), 8, 4, b.colorSpaceName(), false, true);
    return p;
}
void put(BitmapImageRep& b, int x, int y, Pixel p) {
    uint8_t* planes[5];
    b.getBitmapDataPlanes(planes);
    QVPutRowRGBA(planes, p.data(), x, y, 1, b.bytesPerRow(), 8, 4, b.colorSpaceName(), false, true);
}
// The pixel as stored: premultiplied bytes.
Pixel stored(const BitmapImageRep& b, int x, int y) {
    const uint8_t* p = b.bitmapData() + y * b.bytesPerRow() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
// What storing the straight pixel gives.
Pixel asStored(Pixel p) {
    // Going through the same store step as the tested code gives the expected bytes the same
    // rounding, so comparisons can be exact.
    auto one = rgbaBitmap(1, 1);
    put(*one, 0, 0, p);
    return stored(*one, 0, 0);
}

// Draws each run as a bar of the text's width from its base line up, in the run's colour.
class BarRasterizer : public QVTextRasterizer {
public:
    // Registers itself for the time it lives. A test must create it before the drawing or building
    // that needs it, and the destructor clears the registration so that the next test starts
    // without a rasterizer.
    BarRasterizer() { setCurrent(this); }
    ~BarRasterizer() override { setCurrent(nullptr); }

    // The runs of the latest call only, in painting order; each call replaces them.
    std::vector<Run> runs;
    int rasterized = 0;

    // Six units per character whatever the font and scale, with a descender of -3, so that "Abcd"
    // is 24 wide and positions can be worked out by hand.
    Metrics measure(const std::string& text, const Graphics::Font&, float) override {
        return {6.0f * static_cast<float>(text.size()), -3};
    }
    std::shared_ptr<BitmapImageRep> rasterize(int wide, int high, float scale, const std::string& text,
                                              const Graphics::Font& font,
                                              const std::vector<Run>& given) override {
        ++rasterized;
        runs = given;
        auto bitmap = rgbaBitmap(wide, high);
        const float width = measure(text, font, scale).width;
        for (const Run& run : given) {
            float r, g, b, a;
            run.color.getRed(&r, &g, &b, &a);
            const Pixel p{uint8_t(r * 255), uint8_t(g * 255), uint8_t(b * 255), 255};
            // Runs are placed in unscaled units with y going up, while bitmap rows count from the
            // top. Hence the multiplication by scale and the flipped row high - 1 - y. Parts of a
            // bar outside the bitmap are left out.
            for (int y = int(run.at.y * scale); y < int((run.at.y + 8) * scale) && y < high; ++y)
                for (int x = int(run.at.x * scale); x < int((run.at.x + width) * scale) && x < wide; ++x)
                    if (x >= 0 && y >= 0) put(*bitmap, x, high - 1 - y, p);
        }
        return bitmap;
    }
};

}  // namespace

// The four blocks of an 8 × 8 source each test one case: clear, opaque, mixed and half
// transparent. Weighting by alpha keeps clear pixels from darkening the colour: the mixed block's
// red is 127 because half of its covered pixels are red, and the eight clear ones lower only the
// alpha.
TEST(QVTextImageView, ReductionIsTheAlphaWeightedMeanOfEach4x4Block) {
    auto source = rgbaBitmap(8, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) put(*source, x, y, {10, 20, 30, 255});  // top right: opaque
    for (int x = 0; x < 4; ++x) {  // bottom left: 4 red, 4 blue, 8 clear
        put(*source, x, 4, {255, 0, 0, 255});
        put(*source, x, 5, {0, 0, 200, 255});
    }
    uint8_t* planes[5];
    source->getBitmapDataPlanes(planes);
    for (int y = 4; y < 8; ++y)  // bottom right: premultiplied 128 at alpha 128, straight 254
        for (int x = 4; x < 8; ++x) std::fill_n(planes[0] + y * source->bytesPerRow() + x * 4, 4, 128);
    // Dividing the premultiplied 128 back by alpha 128 gives 254 here, not 255. The expected value
    // of this block is worked out from that number.
    ASSERT_EQ(get(*source, 5, 5), (Pixel{254, 254, 254, 128}));

    const auto reduced = QVTextImageView::reducedBitmap(*source);
    ASSERT_TRUE(reduced);
    ASSERT_EQ(reduced->pixelsWide(), 2);
    ASSERT_EQ(reduced->pixelsHigh(), 2);
    EXPECT_TRUE(reduced->hasAlpha());
    EXPECT_EQ(reduced->samplesPerPixel(), 4);
    EXPECT_EQ(reduced->colorSpaceName(), NSCalibratedRGBColorSpace);
    // The alpha sum of this block is 0, so there is no weight to divide by, and the result is a
    // clear pixel.
    EXPECT_EQ(stored(*reduced, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(stored(*reduced, 1, 0), asStored({10, 20, 30, 255}));
    // SA = 8 · 255 = 2040; red 4 · 255 · 255 / 2040 = 127, blue 4 · 200 · 255 / 2040 = 100,
    // alpha 2040 >> 4 = 127.
    EXPECT_EQ(stored(*reduced, 0, 1), asStored({127, 0, 100, 127}));
    // SA = 16 · 128 = 2048; 16 · 254 · 128 / 2048 = 254; alpha 128.
    EXPECT_EQ(stored(*reduced, 1, 1), asStored({254, 254, 254, 128}));
}

// 11 × 9 pixels hold only two whole blocks each way. White is painted solely in columns 8 to 10
// and row 8, so any trace of it in the result would mean that a partial block was used.
TEST(QVTextImageView, RemainderRowsAndColumnsAreLost) {
    auto source = rgbaBitmap(11, 9);
    for (int x = 8; x < 11; ++x)
        for (int y = 0; y < 9; ++y) put(*source, x, y, {255, 255, 255, 255});
    for (int x = 0; x < 8; ++x) put(*source, x, 8, {255, 255, 255, 255});
    const auto reduced = QVTextImageView::reducedBitmap(*source);
    ASSERT_EQ(reduced->pixelsWide(), 2);
    ASSERT_EQ(reduced->pixelsHigh(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(stored(*reduced, x, y), (Pixel{0, 0, 0, 0}));
    // Less than one block in either direction leaves no pixel to make, and the result is null,
    // however high the source is.
    EXPECT_EQ(QVTextImageView::reducedBitmap(*rgbaBitmap(3, 40)), nullptr);
}

// The size is odd so that the element has a centre pixel: 12 and 14 points both give 13 at ratio
// 0.12. Zero stands for no halo and comes from a very small font or a ratio of 0. Large products
// stop at 63.
TEST(QVHaloTextView, ElementSizeFollowsTheFontAndRatioOddAndAtMost63) {
    struct Case { float points; double ratio; int n; };
    for (const Case c : {Case{14, 0.12, 13}, {2, 0.12, 0}, {3, 0.12, 3}, {12, 0.12, 13},
                         {100, 0.12, 63}, {14, 0, 0}, {40, 0.2, 63}, {10, 0.05, 5}}) {
        QVHaloTextView view;
        view.setFont({"Helvetica-Bold", c.points});
        view.setHaloRatio(c.ratio);
        EXPECT_EQ(view.elementSize(), c.n) << c.points << " " << c.ratio;
    }
}

// Entries grow from 0 at the centre to 255 at the radius and beyond, so a low entry means a strong
// halo. The radius for size 13 is 6.5, but size 3 uses 1.4: with 1.5 the corners, √2 away, would
// still lie inside the cone.
TEST(QVHaloTextView, TheElementIsAConeWithRadius1Point4ForSize3) {
    QVHaloTextView view;
    view.buildStructureElement(3);
    // Corners at δ = √2 · 1 / 1.4 > 1; edges 1 / 1.4 → 182; the centre 0.
    EXPECT_EQ(std::vector<uint8_t>(view.element().begin(), view.element().begin() + 9),
              (std::vector<uint8_t>{255, 182, 255, 182, 0, 182, 255, 182, 255}));
    view.buildStructureElement(13);
    const auto& e = view.element();
    // Rows follow each other with n entries each, so this is row 6, column 6, the centre of the 13
    // × 13 element.
    EXPECT_EQ(e[6 * 13 + 6], 0);
    EXPECT_EQ(e[6 * 13 + 9], 117);   // 3 / 6.5 · 255
    EXPECT_EQ(e[6 * 13 + 12], 235);  // 6 / 6.5 · 255, still inside
    EXPECT_EQ(e[0], 255);
}

TEST(QVHaloTextView, HaloReachesRPixelsFadingAndIsCutAtTheEdgeWithTheSameShape) {
    QVHaloTextView view;  // 14 points, ratio 0.12: n = 13, r = 6
    view.setHaloColor(Color::colorWithCalibratedRed(1, 1, 0, 1));
    auto source = rgbaBitmap(30, 21);
    put(*source, 15, 10, {0, 0, 255, 255});  // one text pixel in the middle
    // The two pixels are 15 columns apart, more than twice r, so their halos do not overlap and
    // each can be measured alone.
    put(*source, 0, 3, {0, 0, 255, 255});    // and one at the left edge
    const auto result = view.haloBitmapFromBitmap(source);
    ASSERT_NE(result, source);
    ASSERT_EQ(result->pixelsWide(), 30);
    EXPECT_EQ(get(*source, 16, 10)[3], 0) << "the source is left as it was";

    EXPECT_EQ(get(*result, 15, 10), (Pixel{0, 0, 255, 255}));  // text over its halo
    // Alpha is 255 less the cone's entry at that distance: at 4 pixels 4 / 6.5 · 255 = 156.9, cut
    // to 156, which leaves 99. At 7 pixels the halo has ended.
    const int falloff[] = {255, 255 - 39, 255 - 78, 255 - 117, 255 - 156, 255 - 196, 255 - 235, 0};
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(stored(*result, 15 + d, 10)[3], falloff[d]) << d;
        EXPECT_EQ(stored(*result, 15, 10 - d)[3], falloff[d]) << d;
        EXPECT_EQ(stored(*result, d, 3), stored(*result, 15 + d, 10)) << "edge, " << d;
    }
    EXPECT_EQ(stored(*result, 19, 14)[3], 255 - 221);  // √32 / 6.5 · 255 = 221.9
    EXPECT_EQ(stored(*result, 16, 10), asStored({255, 255, 0, 216}));  // the halo colour
}

TEST(QVHaloTextView, ASmallFontHasNoHalo) {
    QVHaloTextView view;
    view.setFont({"Helvetica-Bold", 2});
    auto source = rgbaBitmap(5, 5);
    put(*source, 2, 2, {0, 0, 0, 255});
    // The element size is 0 here, and the very same bitmap is handed back, not a copy.
    EXPECT_EQ(view.haloBitmapFromBitmap(source), source);
}

// The text gives way only on the side where the shadow needs room. With offset (1, -1) the base
// line is 3 for the descender, 1 of margin and 1 for the shadow below, so 5; with the shadow above
// it is 4. At the left, an offset of -2 moves the text from 1 to 3. Centring ignores the offset:
// (100 - 24) / 2 = 38, and an unknown alignment such as 7 is centred too.
TEST(QVShadowTextView, PlacesTextAndShadowByAlignmentAndOffset) {
    BarRasterizer rasterizer;
    struct Case { int align; double ox, oy; Point text; };
    // Text 24 wide ("Abcd"), descender −3, view 100 × 20.
    const Case cases[] = {
        {0, 1, -1, {1, 5}},       // left: shadow right and down
        {0, -2, 3, {3, 4}},       // left, shadow to the left and up
        {1, 1, -1, {74, 5}},      // right: 100 − 1 − 24 − 1
        {1, -2, -1, {75, 5}},
        {2, 1, -1, {38, 5}},      // centred
        {7, 1, -1, {38, 5}},
    };
    for (const Case& c : cases) {
        QVShadowTextView view(Rect(0, 0, 100, 20));
        view.setTitle("Abcd");
        view.setAlignment(c.align);
        view.setOffset(c.ox, c.oy);
        view.setShadowColor(Color::colorWithCalibratedRed(0.25f, 0.1f, 0, 1));
        view.buildImage();
        // The shadow is the first run and the text the second, so the text is painted over its
        // shadow.
        ASSERT_EQ(rasterizer.runs.size(), 2u);
        EXPECT_EQ(rasterizer.runs[1].at, c.text) << c.align << " " << c.ox;
        EXPECT_EQ(rasterizer.runs[0].at, (Point{c.text.x + float(c.ox), c.text.y + float(c.oy)}));
        EXPECT_EQ(rasterizer.runs[0].color, Color::colorWithCalibratedRed(0.25f, 0.1f, 0, 1));
        EXPECT_EQ(rasterizer.runs[1].color, Color::whiteColor());
    }
}

TEST(QVHaloTextView, PlacesTextInsideTheHaloMargin) {
    BarRasterizer rasterizer;
    // 14 points, ratio 0.12: margin 3.61; base line 3.61 + 3.
    struct Case { int align; float x; };
    // The margin is kept at whichever edge the text is aligned to, while centred text ignores it:
    // (100 - 24) / 2 = 38.
    for (const Case c : {Case{0, 3.61f}, {1, 100 - 3.61f - 24}, {3, 38}}) {
        QVHaloTextView view(Rect(0, 0, 100, 30));
        view.setTitle("Abcd");
        view.setAlignment(c.align);
        view.buildImage();
        // Only the text itself is handed to the rasterizer; the halo is not a run of its own.
        ASSERT_EQ(rasterizer.runs.size(), 1u);
        EXPECT_NEAR(rasterizer.runs[0].at.x, c.x, 1e-5) << c.align;
        EXPECT_NEAR(rasterizer.runs[0].at.y, 6.61, 1e-5);
        EXPECT_EQ(rasterizer.runs[0].color, Color::blackColor());
    }
}

TEST(QVShadowTextView, ThePictureIsRebuiltAtTheNextRedrawAfterASetterOnly) {
    QVShadowTextView view(Rect(10, 10, 40.6f, 12));
    RecordingGraphics g;
    view.drawInContext(g, Rect(0, 0, 40, 12));
    EXPECT_TRUE(g.operations().empty()) << "no rasterizer: nothing to show";

    BarRasterizer rasterizer;
    // The earlier drawing without a rasterizer must not count as a finished picture, or nothing
    // would be built here. The second drawing then reuses the picture, giving two composites from
    // one rasterizing.
    view.drawInContext(g, Rect(0, 0, 40, 12));
    view.drawInContext(g, Rect(0, 0, 40, 12));
    EXPECT_EQ(rasterizer.rasterized, 1);
    ASSERT_EQ(g.operations().size(), 2u);
    EXPECT_EQ(g.operations()[0].kind, Op::Composite);
    EXPECT_EQ(g.operations()[0].point, (Point{0, 0}));
    // 40.6 · 4 = 162.4, cut to 162 pixels, of which the reduction uses 160.
    EXPECT_EQ(g.operations()[0].width, 40);  // 162 pixels at four times: 40 and 2 lost
    EXPECT_EQ(g.operations()[0].height, 12);
    EXPECT_FALSE(view.isOpaque());

    view.setTitle("Other");  // nothing happens until the next redraw
    EXPECT_FALSE(view.imageIsValid());
    EXPECT_EQ(rasterizer.rasterized, 1);
    view.drawInContext(g, Rect(0, 0, 40, 12));
    EXPECT_EQ(rasterizer.rasterized, 2);
    EXPECT_TRUE(view.imageIsValid());
}
