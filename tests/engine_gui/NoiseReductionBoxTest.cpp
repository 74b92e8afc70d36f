/*
 * Types into the noise reduction fields and moves a slider, checking that the widgets and the
 * module's table agree. The noise level of 10 stays in force while the reduction goes from 100 to
 * 0.
 */
#include "engine/NoiseReductionModule.h"
#include "tests/engine_gui/ToolBox.h"

namespace {

TEST(NoiseReductionBox, FieldsAndSlidersDriveTheTable) {
    NoiseReductionModule tool;
    const auto box = buildBox(tool);
    ASSERT_TRUE(box);
    auto* noiseLevel = box->findChild<QLineEdit*>("NoiseLevel");
    auto* reduction = box->findChild<QLineEdit*>("Reduction");
    auto* reductionSlider = box->findChild<QSlider*>("ReductionSlider");
    ASSERT_TRUE(noiseLevel && reduction && reductionSlider);
    EXPECT_EQ(reduction->text(), "75.0");
    EXPECT_EQ(reductionSlider->value(), 750);

    retype(noiseLevel, "10");
    retype(reduction, "100");
    EXPECT_EQ(reductionSlider->value(), 1000);
    // Full reduction moves 100 by 17 towards 120.
    EXPECT_EQ(tool.transfer(100, 120), 117);

    QTest::keyClick(reductionSlider, Qt::Key_Home);
    EXPECT_EQ(reduction->text(), "0.0");
    EXPECT_EQ(tool.transfer(100, 120), 100);  // no reduction
}

}  // namespace
