/*
 * Works the brightness box through a field, a slider and the point view, and after each step
 * compares the widgets with the module's table or point. The values carry over from step to step.
 */
#include "engine/BackgroundSlider.h"
#include "engine/BrightnessModule.h"
#include "platform/gui/ViewHost.h"
#include "tests/engine_gui/ToolBox.h"

namespace {

TEST(BrightnessBox, FieldsSlidersAndThePointDriveTheTable) {
    BrightnessModule tool;
    const auto box = buildBox(tool);
    ASSERT_TRUE(box);
    box->show();
    auto* brightness = box->findChild<QLineEdit*>("Brightness");
    auto* contrast = box->findChild<QLineEdit*>("Contrast");
    auto* contrastSlider = box->findChild<QSlider*>("ContrastSlider");
    auto* point = box->findChild<ViewHost*>("Point");
    ASSERT_TRUE(brightness && contrast && contrastSlider && point);
    EXPECT_EQ(brightness->text(), "0.0");

    retype(brightness, "20");
    // 20 % of 255 is 51, so 100 goes to 151.
    EXPECT_EQ(tool.transfer()[100], 151);
    EXPECT_EQ(tool.pointSlider()->yValue(), 20);

    QTest::keyClick(contrastSlider, Qt::Key_End);  // +50
    EXPECT_EQ(contrast->text(), "50.0");
    EXPECT_EQ(tool.transfer()[0], 0);
    EXPECT_EQ(tool.pointSlider()->xValue(), 50);

    // Pressing at the centre, dragging and releasing 30 pixels in from the lower-left corner:
    // 150 pixels show the range −50 … 50.
    ASSERT_EQ(point->size(), QSize(150, 150));
    QTest::mousePress(point, Qt::LeftButton, {}, QPoint(75, 75));
    // The move heads for the opposite corner, so the final values can come only from the release.
    QTest::mouseMove(point, QPoint(140, 10));
    QTest::mouseRelease(point, Qt::LeftButton, {}, QPoint(30, 120));
    // x is the contrast: 30 · 100 / 150 − 50 = −30. Row 120 is also 30 pixels from the bottom.
    EXPECT_EQ(contrast->text(), "-30.0");
    EXPECT_EQ(brightness->text(), "-30.0");
    EXPECT_EQ(contrastSlider->value(), -300);
    EXPECT_EQ(tool.transfer()[128], 51);
}

}  // namespace
