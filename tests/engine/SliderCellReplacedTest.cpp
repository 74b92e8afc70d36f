#include "engine/BackgroundSlider.h"
#include "toolkit/QV2DSlider.h"

#include "platform/view/RecordingGraphics.h"

#include <gtest/gtest.h>

// Control::setCell is open to every control; a two-dimensional slider keeps the cell that holds
// its values and draws, so replacing the control's cell leaves nothing dangling.
TEST(TwoDimensionalSliders, KeepWorkingWhenTheControlsCellIsReplaced) {
    QV2DSlider plain(Rect(0, 0, 20, 20));
    BackgroundSlider background(Rect(0, 0, 20, 20));
    for (QV2DSlider* slider : {&plain, static_cast<QV2DSlider*>(&background)}) {
        slider->setRange(Rect(-1, -1, 2, 2));
        slider->setCell(std::make_shared<Cell>());
        slider->setXValue(0.5, -0.25);
        EXPECT_EQ(slider->xValue(), 0.5);
        EXPECT_EQ(slider->yValue(), -0.25);
        Event press;
        press.type = Event::LeftMouseDown;
        press.locationInWindow = {25, 0};  // beyond the right edge
        slider->mouseDown(press);
        EXPECT_EQ(slider->xValue(), 1);
        RecordingGraphics g;
        slider->drawInContext(g, Rect(0, 0, 20, 20));
        EXPECT_FALSE(g.operations().empty());
    }
    background.backgroundCell()->setDelegate(nullptr);
    EXPECT_EQ(background.backgroundCell()->delegate(), nullptr);
}
