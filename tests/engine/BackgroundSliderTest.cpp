/*
 * Checks what a BackgroundSlider draws by recording the operations instead of looking at pixels: a
 * fill of the value range, then whatever the cell's delegate paints, then the handle as a
 * composite. One delegate here paints a marker and notes its arguments, the other overrides
 * nothing. Where later checks index into the recorded list, its kinds are asserted first, so a
 * short list ends the test before it is indexed.
 */
#include "engine/BackgroundSlider.h"

#include "platform/view/RecordingGraphics.h"

#include <gtest/gtest.h>

using Op = RecordingGraphics::Operation;

namespace {

// Paints one marker rectangle and remembers what it was handed.
class Painter : public BackgroundSliderDrawing {
public:
    void drawBackgroundForCell(BackgroundSliderCell& cell, Rect rect) override {
        receivedCell = &cell;
        receivedRect = rect;
        // The marker reaches the recorder's list only if the slider's drawing has made that
        // recorder the current graphics.
        if (Graphics* g = Graphics::current()) {
            g->setColor(1, 0, 0);
            g->fillRect(Rect(0, 0, 1, 1));
        }
    }
    BackgroundSliderCell* receivedCell = nullptr;
    Rect receivedRect;
};

// A delegate that does not paint.
class Bystander : public BackgroundSliderDelegate {};

std::vector<Op::Kind> kinds(const RecordingGraphics& g) {
    std::vector<Op::Kind> result;
    for (const Op& op : g.operations()) result.push_back(op.kind);
    return result;
}

}  // namespace

TEST(BackgroundSlider, WithoutAPaintingDelegateShowsTheFlatScrollBarColourAndTheHandle) {
    BackgroundSlider slider(Rect(0, 0, 40, 40));
    // The range differs from the 40 by 40 bounds, so a recorded rectangle tells value coordinates
    // from view coordinates.
    slider.setRange(Rect(-2, -2, 4, 4));
    Bystander bystander;
    // No delegate and one that does not paint must look the same. The casts give the list a single
    // element type, which the loop needs.
    for (BackgroundSliderDelegate* delegate : {static_cast<BackgroundSliderDelegate*>(nullptr),
                                               static_cast<BackgroundSliderDelegate*>(&bystander)}) {
        slider.backgroundCell()->setDelegate(delegate);
        RecordingGraphics g;
        slider.drawInContext(g, Rect(0, 0, 40, 40));
        ASSERT_EQ(kinds(g), (std::vector<Op::Kind>{Op::FillRect, Op::Composite}));
        EXPECT_EQ(g.operations()[0].rect, Rect(-2, -2, 4, 4));
        EXPECT_EQ(g.operations()[0].state.color, (Graphics::Color{0.5f, 0.5f, 0.5f, 1}));
    }
}

TEST(BackgroundSlider, TheDelegatePaintsWithTheCellBetweenTheFillAndTheHandle) {
    BackgroundSlider slider(Rect(0, 0, 40, 40));
    slider.setRange(Rect(-2, -2, 4, 4));
    Painter painter;
    slider.backgroundCell()->setDelegate(&painter);
    RecordingGraphics g;
    slider.drawInContext(g, Rect(0, 0, 40, 40));

    ASSERT_EQ(kinds(g), (std::vector<Op::Kind>{Op::FillRect, Op::FillRect, Op::Composite}));
    EXPECT_EQ(g.operations()[1].state.color, (Graphics::Color{1, 0, 0, 1}));
    EXPECT_EQ(painter.receivedCell, slider.backgroundCell());  // the cell, not the control
    EXPECT_EQ(painter.receivedRect, Rect(-2, -2, 4, 4));       // in value coordinates
}

TEST(BackgroundSlider, TheCellAsItsOwnDelegateLeavesItWithout) {
    BackgroundSlider slider(Rect(0, 0, 10, 10));
    Painter painter;
    slider.backgroundCell()->setDelegate(&painter);
    // A painter is set beforehand, so the null below shows that this call removed it, not that
    // there never was one.
    slider.backgroundCell()->setDelegate(slider.backgroundCell());
    EXPECT_EQ(slider.backgroundCell()->delegate(), nullptr);
    RecordingGraphics g;
    slider.drawInContext(g, Rect(0, 0, 10, 10));  // and drawing does not recurse
    EXPECT_EQ(kinds(g), (std::vector<Op::Kind>{Op::FillRect, Op::Composite}));
}
