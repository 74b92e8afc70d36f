/*
 * Sets the saturation by typing, by slider and by reset, and checks that field, slider and table
 * follow each time.
 */
#include "engine/SaturationModule.h"
#include "tests/engine_gui/ToolBox.h"

namespace {

// The new value of a sample v in a pixel of luminance Y.
int entry(const SaturationModule& tool, int y, int v) { return tool.transfer()[y * 256 + v]; }

TEST(SaturationBox, TheFieldAndTheSliderDriveTheTable) {
    SaturationModule tool;
    const auto box = buildBox(tool);
    ASSERT_TRUE(box);
    auto* field = box->findChild<QLineEdit*>("Saturation");
    auto* slider = box->findChild<QSlider*>("SaturationSlider");
    ASSERT_TRUE(field && slider);
    EXPECT_EQ(field->text(), "0.0");
    EXPECT_EQ(slider->value(), 0);

    retype(field, "-50");
    // A quarter of the distance to the luminance remains: 112 − 62 / 4 = 96.5.
    EXPECT_EQ(entry(tool, 112, 50), 97);  // (200, 100, 50) at −50 has blue 97
    EXPECT_EQ(slider->value(), -500);

    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(field->text(), "100.0");
    // The distance is multiplied by f: 100 + 4 · (120 − 100) = 180.
    EXPECT_EQ(entry(tool, 100, 120), 180);  // f = 4

    tool.resetInspector();
    EXPECT_EQ(field->text(), "0.0");
    EXPECT_EQ(slider->value(), 0);
    // At saturation 0 a sample maps to itself.
    EXPECT_EQ(entry(tool, 100, 120), 120);
}

}  // namespace
