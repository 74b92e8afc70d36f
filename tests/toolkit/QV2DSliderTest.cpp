/*
 * Checks a slider that sets two values at once from a point in a rectangle. The range doubles as
 * the view's bounds, so a point in the view's coordinates is already a pair of values. Tracking
 * and setting a range clamp, while the plain setters store what they are given. Drawing is
 * compared as a list of recorded operations: the background first, then the knob image or, without
 * one, a stroked mark.
 */
#include "toolkit/QV2DSlider.h"
#include "toolkit/QV2DSliderCell.h"

#include "platform/view/RecordingGraphics.h"

#include <gtest/gtest.h>

#include "Mouse.h"

using Op = RecordingGraphics::Operation;
using Element = Graphics::PathElement;

namespace {

// A cell without a knob image draws the mark instead.
class MarkCell : public QV2DSliderCell {
public:
    const Raster* handleImage() const override { return nullptr; }
};

}  // namespace

TEST(QV2DSliderCell, SetRangeClampsEachAxisToItsNearestEdgeButSettersStoreAsGiven) {
    QV2DSliderCell cell;
    EXPECT_EQ(cell.xValue(), 0);
    EXPECT_EQ(cell.range(), Rect());
    cell.setXValue(7.5, -3);  // outside any range yet: kept
    EXPECT_EQ(cell.xValue(), 7.5);
    EXPECT_EQ(cell.yValue(), -3);

    struct Case { Rect range; double x, y, wantX, wantY; };
    const Case cases[] = {
        {{-1, -1, 2, 2}, 7.5, -3, 1, -1},     // beyond the far x edge, below the y origin
        {{-1, -1, 2, 2}, 0.25, 0.5, 0.25, 0.5},  // inside: unchanged
        {{10, 20, 5, 5}, 0, 30, 10, 25},      // below the x origin, beyond the far y edge
        {{-50, -50, 100, 100}, 50, -50, 50, -50},  // exactly on the edges
    };
    for (const Case& c : cases) {
        // The cell is reused, so the new values are set while the previous case's range is still
        // in place. They must get past it unclamped for setRange to have something to clamp. In
        // the first case x runs from -1 to 1, so 7.5 becomes 1, and y = -3 becomes -1.
        cell.setXValue(c.x, c.y);
        cell.setRange(c.range);
        EXPECT_EQ(cell.xValue(), c.wantX) << c.range.x();
        EXPECT_EQ(cell.yValue(), c.wantY) << c.range.x();
        EXPECT_EQ(cell.range(), c.range);
    }
}

TEST(QV2DSlider, RangeBecomesTheBoundsAndTrackingGivesClampedValuesWithAnActionPerEvent) {
    QV2DSlider slider(Rect(0, 0, 100, 100));
    slider.setRange(Rect(-1, -1, 2, 2));
    EXPECT_EQ(slider.bounds(), Rect(-1, -1, 2, 2));
    EXPECT_FALSE(slider.acceptsFirstResponder());
    EXPECT_TRUE(slider.acceptsFirstMouse(nullptr));
    EXPECT_TRUE(QV2DSliderCell::prefersTrackingUntilMouseUp());

    std::vector<std::pair<double, double>> sent;
    slider.setAction([&](Control&) { sent.push_back({slider.xValue(), slider.yValue()}); });
    // The frame's 100 units cover a range of 2 starting at -1, so 50 gives -1 + 50 * 2 / 100 = 0.
    // In the drags below, 150 gives 2 and is clamped to 1, and -20 gives -1.4 and is clamped to
    // -1. The release at 25 counts as well, giving -0.5 and a fourth action.
    slider.mouseDown(mouse(Event::LeftMouseDown, 50, 50));       // the centre
    slider.mouseDragged(mouse(Event::LeftMouseDragged, 150, 75));  // past the right edge
    slider.mouseDragged(mouse(Event::LeftMouseDragged, -20, 120));
    slider.mouseUp(mouse(Event::LeftMouseUp, 25, 25));            // released elsewhere
    const std::vector<std::pair<double, double>> want = {{0, 0}, {1, 0.5}, {-1, 1}, {-0.5, -0.5}};
    EXPECT_EQ(sent, want);

    slider.setXValue(3);  // unclamped until the next tracking or range
    EXPECT_EQ(slider.xValue(), 3);
    // Setting the range it already has still clamps, taking 3 to 1.
    slider.setRange(Rect(-1, -1, 2, 2));
    EXPECT_EQ(slider.xValue(), 1);
}

TEST(QV2DSlider, TakesValuesFromAnotherControl) {
    QV2DSlider slider(Rect(0, 0, 10, 10));
    Control field;
    // Only the leading number is used, so the letters after it do no harm.
    field.setStringValue("12.5abc");
    slider.takeDoubleXValueFrom(field);
    field.setStringValue("-4");
    slider.takeDoubleYValueFrom(field);
    EXPECT_EQ(slider.xValue(), 12.5);
    EXPECT_EQ(slider.yValue(), -4);
}

TEST(QV2DSlider, DrawsLightGreyAndTheKnobCentredOnTheValueAtItsDeviceSize) {
    QV2DSlider slider(Rect(0, 0, 100, 50));
    slider.setRange(Rect(-1, 0, 2, 1));
    slider.setXValue(0.5, 0.25);
    RecordingGraphics g;
    slider.drawInContext(g, Rect(0, 0, 100, 50));

    // The zoom is device units per unit of value: 100 / 2 across and 50 / 1 up. The value 0.5 lies
    // 1.5 units from the left edge at -1, hence 75 device units.
    EXPECT_EQ(slider.sliderCell()->zoom(), (Size{50, 50}));
    const auto& ops = g.operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, Op::FillRect);
    // The fill is recorded in bounds coordinates, so it equals the range and not the frame.
    EXPECT_EQ(ops[0].rect, Rect(-1, 0, 2, 1));
    EXPECT_NEAR(ops[0].state.color.red, 2.0 / 3, 1e-6);
    ASSERT_EQ(ops[1].kind, Op::Composite);
    ASSERT_NE(slider.sliderCell()->handleImage(), nullptr) << "the Knob resource";
    const int iw = ops[1].width, ih = ops[1].height;
    EXPECT_GT(iw, 0);
    // The value point (0.5, 0.25) is at device (75, 12.5); the knob's corner half its size off.
    EXPECT_FLOAT_EQ(ops[1].point.x, 75 - iw / 2.0f);
    EXPECT_FLOAT_EQ(ops[1].point.y, 12.5f - ih / 2.0f);
}

TEST(QV2DSliderCell, WithoutAKnobDrawsATwoUnitMark) {
    View view(Rect(0, 0, 100, 50));
    // No slider is involved here, so the bounds that a range would have set are set by hand.
    view.setBounds(Rect(-1, 0, 2, 1));
    MarkCell cell;
    cell.setXValue(0.5, 0.25);
    RecordingGraphics g;
    {
        // drawWithFrame is given no graphics; it draws into the focused one, so the recording must
        // have the focus while the cell draws.
        Graphics::Focus focus(g);
        cell.drawWithFrame(view.bounds(), view);
    }
    const auto& ops = g.operations();
    ASSERT_EQ(ops.size(), 2u);
    ASSERT_EQ(ops[1].kind, Op::Stroke);
    // Widths and lengths scale with the bounds, so two device units are 2 / 50 = 0.04 here. The
    // mark also runs 0.04 along each axis, from 0.5 to 0.54 and from 0.25 to 0.29.
    EXPECT_FLOAT_EQ(ops[1].state.lineWidth, 2.0f / 50);
    EXPECT_EQ(ops[1].path, (Graphics::Path{{Element::MoveTo, {0.5f, 0.25f}},
                                          {Element::LineTo, {0.54f, 0.29f}}}));
    EXPECT_NE(ops[1].state.color, ops[0].state.color);  // the mark shows on the background
}
