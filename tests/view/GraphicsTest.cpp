/*
 * Draws through a recording context and checks the operations it noted. The transform, colour,
 * line width and font are set beforehand and stored with an operation when it is drawn, so later
 * changes do not reach it. A path gathers over several calls until fill or stroke uses it up, and
 * calls with nothing to draw leave no record. The last test covers the current context, which
 * follows nested focus scopes.
 */
#include "platform/view/Graphics.h"
#include "platform/view/RecordingGraphics.h"

#include <gtest/gtest.h>

using Op = RecordingGraphics::Operation;
using Element = Graphics::PathElement;

TEST(Graphics, EachOperationCarriesTheStateInEffectAndRestoreBringsItBack) {
    RecordingGraphics g;
    g.setColor(1, 0, 0);
    g.setLineWidth(0);
    g.save();
    g.translate(10, 20);
    g.scale(2, 3);
    g.translate(1, 1);  // in scaled units
    g.setColor(0, 0, 1, 0.5f);
    g.fillRect({0, 0, 4, 4});
    g.restore();
    g.fillRect({0, 0, 4, 4});
    g.restore();  // unbalanced: ignored
    g.fillRect({1, 1, 1, 1});

    const auto& ops = g.operations();
    ASSERT_EQ(ops.size(), 3u);
    // The first translation gives (10, 20); the second is scaled and adds 1 * 2 and 1 * 3, making
    // (12, 23). The point (1, 1) thus lands at 2 + 12 = 14 and 3 + 23 = 26.
    EXPECT_EQ(ops[0].state.transform, (Transform{2, 3, 12, 23}));
    EXPECT_EQ(ops[0].state.color, (Graphics::Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(ops[0].state.transform.apply({1, 1}), (Point{14, 26}));
    EXPECT_EQ(ops[1].state.transform, Transform{});
    // A colour set without a fourth value is opaque, and restore brings it back along with the
    // transform.
    EXPECT_EQ(ops[1].state.color, (Graphics::Color{1, 0, 0, 1}));
    EXPECT_EQ(ops[1].state.lineWidth, 0);
    EXPECT_EQ(ops[2].rect, (Rect{1, 1, 1, 1}));
}

TEST(Graphics, PathsAreBuiltFromAStartPointAndEndWithFillOrStroke) {
    RecordingGraphics g;
    g.lineTo({5, 5});  // no current point yet
    g.closePath();
    g.moveTo({1, 2});
    g.lineTo({3, 4});
    g.lineTo({5, 2});
    g.closePath();
    g.moveTo({10, 10});
    g.lineTo({11, 10});
    g.fill();
    EXPECT_TRUE(g.path().empty());
    g.lineTo({7, 7});  // the fill ended the path and its current point
    g.stroke();        // nothing to stroke
    g.moveTo({0, 0});
    g.lineTo({0, 9});
    g.stroke();

    const auto& ops = g.operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, Op::Fill);
    // ClosePath carries the start of its subpath, (1, 2), not the last point drawn. The second
    // moveTo begins another subpath of the same path, so a single fill covers both.
    EXPECT_EQ(ops[0].path, (Graphics::Path{{Element::MoveTo, {1, 2}},
                                          {Element::LineTo, {3, 4}},
                                          {Element::LineTo, {5, 2}},
                                          {Element::ClosePath, {1, 2}},
                                          {Element::MoveTo, {10, 10}},
                                          {Element::LineTo, {11, 10}}}));
    EXPECT_EQ(ops[1].kind, Op::Stroke);
    EXPECT_EQ(ops[1].path.size(), 2u);
}

TEST(Graphics, FrameRectFillsAOneUnitBorderInsideTheRectangle) {
    struct Case { Rect rect; std::vector<Rect> fills; };
    // For the 5 x 4 rectangle the top and bottom strips, at y 20 and 20 + 4 - 1 = 23, take the
    // full width; the sides fill just the 2 units between them, so no corner is painted twice.
    // With a width of 2 nothing is left inside and one fill covers it all.
    const Case cases[] = {
        {{10, 20, 5, 4}, {{10, 20, 5, 1}, {10, 23, 5, 1}, {10, 21, 1, 2}, {14, 21, 1, 2}}},
        {{0, 0, 2, 7}, {{0, 0, 2, 7}}},  // all border
        {{0, 0, 0, 7}, {}},
    };
    for (const Case& c : cases) {
        RecordingGraphics g;
        g.frameRect(c.rect);
        std::vector<Rect> fills;
        for (const Op& op : g.operations()) fills.push_back(op.rect);
        EXPECT_EQ(fills, c.fills) << c.rect.x() << "," << c.rect.y() << " " << c.rect.width();
    }
}

TEST(Graphics, CompositeTransformsOnlyThePointAndKeepsThePictureSize) {
    Raster knob(7, 5);
    RecordingGraphics g;
    g.translate(50, 25);
    g.scale(50, 25);  // a 2 x 2 value range in a 100 x 50 view
    g.composite(knob, {0.5f, -0.2f});
    g.composite(Raster(), {0, 0});  // empty: nothing
    Raster cut(7, 5);
    cut.pixels.resize(7 * 5 * 4 - 1);  // one byte short of its size: never read
    g.composite(cut, {0, 0});

    ASSERT_EQ(g.operations().size(), 1u);
    const Op& op = g.operations()[0];
    // The record points at the raster instead of copying it, so `knob` has to outlive this check.
    EXPECT_EQ(op.raster, &knob);
    // The point is 0.5 * 50 + 50 = 75 and -0.2 * 25 + 25 = 20, while the picture stays 7 x 5
    // despite the scale.
    EXPECT_EQ(op.point, (Point{75, 20}));
    EXPECT_EQ(op.width, 7);
    EXPECT_EQ(op.height, 5);
}

TEST(Graphics, DrawBitmapTakesPaddedRowsAndRefusesImpossibleLayouts) {
    // Two rows of two pixels, each row padded to 8 bytes.
    const std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE,
                                       7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    RecordingGraphics g;
    g.drawBitmap({0, 0, 20, 20}, rows.data(), 2, 2, 8);
    // Three pixels need 9 bytes, one more than the row length given.
    g.drawBitmap({0, 0, 20, 20}, rows.data(), 3, 2, 8);    // rows shorter than three pixels
    g.drawBitmap({0, 0, 20, 20}, nullptr, 2, 2, 8);
    g.drawBitmap({0, 0, 0, 20}, rows.data(), 2, 2, 8);
    g.drawBitmap({0, 0, 20, 20}, rows.data(), 0, 2, 8);

    ASSERT_EQ(g.operations().size(), 1u);
    // The rows are stored without their padding, so no 0xEE appears.
    EXPECT_EQ(g.operations()[0].rgb, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(Graphics, TextKeepsFontAndUserPoint) {
    RecordingGraphics g;
    g.setFont("Times", 9);
    g.scale(2, 2);
    g.showText("Original", {3, 4});
    g.showText("", {3, 4});
    ASSERT_EQ(g.operations().size(), 1u);
    const Op& op = g.operations()[0];
    EXPECT_EQ(op.text, "Original");
    // The point stays in user units, not (6, 8); the scale is found in the recorded state.
    EXPECT_EQ(op.point, (Point{3, 4}));
    EXPECT_EQ(op.state.font, (Graphics::Font{"Times", 9}));
    EXPECT_EQ(op.state.transform.sx, 2);
}

TEST(Graphics, CurrentContextIsSetOnlyWhileFocused) {
    EXPECT_EQ(Graphics::current(), nullptr);
    RecordingGraphics outer, inner;
    {
        Graphics::Focus a(outer);
        EXPECT_EQ(Graphics::current(), &outer);
        {
            Graphics::Focus b(inner);
            EXPECT_EQ(Graphics::current(), &inner);
        }
        // Leaving a focus brings back the context that was current before it, so nested scopes
        // have to end in reverse order.
        EXPECT_EQ(Graphics::current(), &outer);
    }
    EXPECT_EQ(Graphics::current(), nullptr);
}
