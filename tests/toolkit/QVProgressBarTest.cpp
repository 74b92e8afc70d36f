/*
 * Checks the progress bar by recording the rectangles it draws for a given value, and the two
 * bevel colours it derives from the bar colour. The value is stored unchanged; limiting and
 * rounding show only in the drawn length.
 */
#include "toolkit/QVProgressBar.h"

#include "platform/view/RecordingGraphics.h"

#include <gtest/gtest.h>

using Op = RecordingGraphics::Operation;

namespace {

// Draws the whole bar into a new recording, so each call gives the rectangles of one drawing
// alone, in drawing order.
std::vector<Rect> drawn(QVProgressBar& bar) {
    RecordingGraphics g;
    bar.drawInContext(g, Rect(Point{}, bar.frame().size));
    std::vector<Rect> rects;
    for (const Op& op : g.operations()) rects.push_back(op.rect);
    return rects;
}

}  // namespace

TEST(QVProgressBar, BevelColoursFollowTheBarColour) {
    QVProgressBar bar;
    EXPECT_EQ(bar.doubleValue(), 0);
    EXPECT_EQ(bar.barColor(), Color::darkGrayColor());
    bar.setBarColor(Color::colorWithCalibratedRed(0, 0, 0.4f, 1));
    const Color& shadow = bar.barShadowColor();
    const Color& light = bar.barHighlightColor();
    EXPECT_EQ(shadow.redComponent(), 0);  // clamped
    EXPECT_NEAR(shadow.blueComponent(), 0, 1e-6);
    // The highlight adds 0.3 to a component: red 0 becomes 0.3, blue 0.4 becomes 0.7.
    EXPECT_NEAR(light.redComponent(), 0.3, 1e-6);
    EXPECT_NEAR(light.blueComponent(), 0.7, 1e-6);
    EXPECT_EQ(light.alphaComponent(), 1);
}

TEST(QVProgressBar, DrawsARoundedLengthWithATwoPixelBevel) {
    QVProgressBar bar(Rect(0, 0, 100, 10));
    bar.setDoubleValue(0.254);  // 25.4 → 25
    // Each side of the bevel is two one-pixel strips, the inner one set in by a pixel and shorter,
    // so that the corners are mitred. The comparison also fixes the order of drawing.
    const std::vector<Rect> want = {
        {0, 0, 25, 10},
        {1, 0, 24, 1}, {24, 0, 1, 9}, {2, 1, 23, 1}, {23, 0, 1, 8},   // shadow: bottom, right
        {0, 9, 24, 1}, {0, 1, 1, 9}, {0, 8, 23, 1}, {1, 2, 1, 8},     // highlight: top, left
    };
    EXPECT_EQ(drawn(bar), want);

    struct Case { double value; float width; };
    // A rounded length of 3 draws nothing: 0.0349 gives 3.49, hence 3, while 0.036 gives 3.6,
    // hence 4, and is drawn. Values above 1 fill the bar and negative ones leave it empty.
    for (const Case c : {Case{0.034, 0}, {0.0349, 0}, {0.036, 4}, {1.7, 100}, {-2, 0}}) {
        bar.setDoubleValue(c.value);  // kept as given, clamped when drawn
        EXPECT_EQ(bar.doubleValue(), c.value);
        const std::vector<Rect> rects = drawn(bar);
        if (c.width == 0)
            EXPECT_TRUE(rects.empty()) << c.value;
        else
            EXPECT_EQ(rects.at(0), Rect(0, 0, c.width, 10)) << c.value;
    }
}
