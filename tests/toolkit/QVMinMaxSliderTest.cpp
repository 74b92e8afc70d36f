/*
 * Checks the two-handled slider through its cell, which clamps values and maps between values and
 * x positions, and through the control, which turns mouse events into values and actions. The
 * mapping from a position back to a value uses the frame of the last drawing, so a test has to
 * draw before it presses or asks for a value. The handle chosen by a press is kept through the
 * drag and the release, and the control's own value is that of this handle. Drawing is checked as
 * a recorded list of operations, in order.
 */
#include "toolkit/QVMinMaxSlider.h"
#include "toolkit/QVMinMaxSliderCell.h"

#include "platform/view/RecordingGraphics.h"

#include <gtest/gtest.h>

#include "Mouse.h"

using Op = RecordingGraphics::Operation;
using Element = Graphics::PathElement;

namespace {

// 0 … 100 over a frame 232 wide: 2 units per value, the handles' room of 16 on each side,
// min 20 at x 56 and max 60 at x 136.
struct Slider {
    QVMinMaxSlider slider{Rect(0, 0, 232, 20)};
    // One entry per action sent. The handle is -1 for min and 1 for max, as lastDragged() gives
    // it.
    std::vector<std::pair<int, double>> sent;  // handle, value per action

    // The limits are widened before the values are set, because a setter clamps into the limits in
    // force: with the initial upper limit of 10, a min of 20 would end as 10. The action is
    // attached last, so sent holds only what the mouse causes.
    Slider() {
        slider.setUpperLimit(100);
        slider.setLowerLimit(0);
        slider.setMinValue(20);
        slider.setMaxValue(60);
        RecordingGraphics g;
        slider.drawInContext(g, slider.bounds());  // the frame used for mapping
        slider.setAction([this](Control& sender) {
            sent.push_back({slider.sliderCell()->lastDragged(), sender.doubleValue()});
        });
    }
    // Presses at the first position, drags through the middle ones and releases at the last. A
    // list of one position is a press without a release; the list must not be empty.
    void drag(std::initializer_list<float> xs) {
        auto x = xs.begin();
        slider.mouseDown(mouse(Event::LeftMouseDown, *x, 10));
        for (++x; x + 1 < xs.end(); ++x) slider.mouseDragged(mouse(Event::LeftMouseDragged, *x, 10));
        if (xs.size() > 1) slider.mouseUp(mouse(Event::LeftMouseUp, *x, 10));
    }
};

}  // namespace

TEST(QVMinMaxSliderCell, StartsAtThreeToTenAndClampsIntoTheLimits) {
    QVMinMaxSliderCell cell;
    EXPECT_EQ(cell.minValue(), 3.0);
    EXPECT_EQ(cell.maxValue(), 10.0);
    EXPECT_EQ(cell.lowerLimit(), 3.0);
    EXPECT_EQ(cell.upperLimit(), 10.0);
    EXPECT_EQ(cell.doubleValue(), 0.0);
    EXPECT_EQ(cell.handleWidth(), 16);
    cell.setMinValue(12);  // above high: high, and max follows
    EXPECT_EQ(cell.minValue(), 10.0);
    EXPECT_EQ(cell.maxValue(), 10.0);
    cell.setMaxValue(-5);  // below low: low, and min follows
    EXPECT_EQ(cell.maxValue(), 3.0);
    EXPECT_EQ(cell.minValue(), 3.0);
    cell.setMaxValue(8);
    cell.setLowerLimit(5);  // min stays outside until the next setter
    EXPECT_EQ(cell.minValue(), 3.0);
    cell.setMinValue(cell.minValue());
    EXPECT_EQ(cell.minValue(), 5.0);
    EXPECT_EQ(cell.maxValue(), 8.0);
}

// The frame starts at a fraction to show that truncation happens twice, first on the offset inside
// the frame and then on the sum with its origin. For 20.3 the offset is 16 + 2 · 20.3 = 56.6, cut
// to 56, and 66.7 is cut to 66.
TEST(QVMinMaxSliderCell, HandlePositionsTruncateAndOuterPositionsMapToTheLimits) {
    QVMinMaxSliderCell cell;
    cell.setUpperLimit(100);
    cell.setLowerLimit(0);
    cell.setMaxValue(60.9);
    cell.setMinValue(20.3);
    const Rect frame(10.7f, 0, 232, 20);
    EXPECT_EQ(cell.minHandlePosition(frame), 66);   // trunc(10.7 + trunc(56.6))
    EXPECT_EQ(cell.maxHandlePosition(frame), 147);  // trunc(10.7 + trunc(137.8))

    RecordingGraphics g;
    View view(frame);
    {
        Graphics::Focus focus(g);
        cell.drawWithFrame(frame, view);
    }
    struct Case { float x; double value; };
    // The value scale begins at 10.7 + 16 = 26.7 and ends 200 further on, at 226.7. So 36.7 gives
    // 10 / 2 = 5, and positions outside that stretch give the nearer limit.
    for (const Case c : {Case{0, 0}, {26.6f, 0}, {26.7f, 0}, {36.7f, 5}, {226.7f, 100},
                         {226.8f, 100}, {500, 100}})
        EXPECT_NEAR(cell.valueForLocation(c.x), c.value, 1e-4) << c.x;
}

// With no usable width between the limits, both setters fall back to low, even for a reversed
// pair: with low 7 and high 3, the values 6 and 4 both become 7. Both handles then stand at 16,
// the low end of the scale, and every position tried maps back to low.
TEST(QVMinMaxSliderCell, AnEmptyOrReversedRangeGivesLowBetweenTheHandlesRooms) {
    for (const auto [low, high] : {std::pair{5.0, 5.0}, {7.0, 3.0}}) {
        SCOPED_TRACE(high);
        QVMinMaxSliderCell cell;
        cell.setUpperLimit(high);
        cell.setLowerLimit(low);
        cell.setMinValue(6);
        cell.setMaxValue(4);
        EXPECT_EQ(cell.minValue(), low);
        EXPECT_EQ(cell.maxValue(), low);
        const Rect frame(0, 0, 232, 20);
        EXPECT_EQ(cell.minHandlePosition(frame), 16);
        EXPECT_EQ(cell.maxHandlePosition(frame), 16);
        RecordingGraphics g;
        View view(frame);
        {
            Graphics::Focus focus(g);
            cell.drawWithFrame(frame, view);
        }
        for (const float x : {0.0f, 16.0f, 116.0f, 216.0f}) EXPECT_EQ(cell.valueForLocation(x), low) << x;
    }
}

// A press alone already moves the chosen handle and sends one action. The distances run from the
// handles at 56 and 136: a press at 96 is 40 away from both, so min takes it and becomes (96 - 16)
// / 2 = 40, while 97 is 39 from max and sets that to 40.5.
TEST(QVMinMaxSlider, TheNearerHandleIsChosenATieGoesToMin) {
    struct Case { float x; int handle; double min, max; };
    const Case cases[] = {
        {20, -1, 2, 60},    // left of the min handle
        {200, 1, 20, 92},   // right of the max handle
        {96, -1, 40, 60},   // exactly half-way: the min handle
        {97, 1, 20, 40.5},  // a little nearer max
        {0, -1, 0, 60},     // inside the first handle width: low
        {231, 1, 20, 100},  // inside the last: high
    };
    for (const Case& c : cases) {
        Slider s;
        // A fresh slider for each case keeps the handles at 56 and 136, on which the expected
        // choices depend.
        s.drag({c.x});
        EXPECT_EQ(s.slider.sliderCell()->lastDragged(), c.handle) << c.x;
        EXPECT_EQ(s.slider.minValue(), c.min) << c.x;
        EXPECT_EQ(s.slider.maxValue(), c.max) << c.x;
        ASSERT_EQ(s.sent.size(), 1u);
        EXPECT_EQ(s.sent[0].second, c.handle < 0 ? c.min : c.max) << "the control's value";
    }
}

// The handle picked by the press stays the active one even after it passes the other. Position 180
// gives (180 - 16) / 2 = 82, above max 60, so max is raised with it. The release at 100 gives 42
// from its own position and counts as a fourth action.
TEST(QVMinMaxSlider, DraggingPastTheOtherHandlePushesItAndTheReleaseAppliesOnceMore) {
    Slider s;
    s.drag({50, 180, 216, 100});  // min handle past max, then back; released elsewhere
    EXPECT_EQ(s.slider.minValue(), 42);
    EXPECT_EQ(s.slider.maxValue(), 100);  // carried along to 100, stays there
    const std::vector<std::pair<int, double>> want = {{-1, 17}, {-1, 82}, {-1, 100}, {-1, 42}};
    EXPECT_EQ(s.sent, want);

    Slider t;
    t.drag({140, 20});  // max handle below min
    EXPECT_EQ(t.slider.minValue(), 2);
    EXPECT_EQ(t.slider.maxValue(), 2);
    EXPECT_EQ(t.slider.sliderCell()->intValue(), 2);

    // Both handles now stand at value 2, x 20, so this press is a tie and goes to min, although
    // max was dragged last.
    t.drag({20});  // the next press chooses anew
    EXPECT_EQ(t.slider.sliderCell()->lastDragged(), -1);
}

// The handles point outwards from their values, min from 56 to 40 and max from 136 to 152, which
// is why the scale leaves 16 free at each end. The filled part is full height up to min and then
// tapers to a point at max.
TEST(QVMinMaxSlider, DrawsTheShadowFillTriangleAndTwoHandles) {
    Slider s;
    RecordingGraphics g;
    s.slider.drawInContext(g, s.slider.bounds());
    const auto& ops = g.operations();
    ASSERT_EQ(ops.size(), 9u);  // the outline is four one-unit rectangles
    EXPECT_EQ(ops[0].kind, Op::FillRect);
    EXPECT_EQ(ops[0].rect, Rect(0, 0, 232, 20));
    EXPECT_EQ(ops[0].state.color, (Graphics::Color{2.0f / 3, 2.0f / 3, 2.0f / 3, 1}));
    const Graphics::Color shadow{1.0f / 3, 1.0f / 3, 1.0f / 3, 1};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(ops[i].state.color, shadow);
    EXPECT_EQ(ops[5].kind, Op::FillRect);
    EXPECT_EQ(ops[5].rect, Rect(0, 0, 56, 20));
    EXPECT_EQ(ops[6].state.color, shadow);
    const auto triangle = [](Point a, Point b, Point c) {
        return Graphics::Path{{Element::MoveTo, a}, {Element::LineTo, b}, {Element::LineTo, c},
                              {Element::ClosePath, a}};
    };
    ASSERT_EQ(ops[6].kind, Op::Fill);
    EXPECT_EQ(ops[6].path, triangle({56, 0}, {136, 20}, {56, 20}));
    EXPECT_EQ(ops[7].path, triangle({56, 0}, {56, 20}, {40, 10}));
    EXPECT_EQ(ops[8].path, triangle({136, 0}, {136, 20}, {152, 10}));
    EXPECT_EQ(ops[8].state.color, (Graphics::Color{0, 0, 0, 1}));
}
