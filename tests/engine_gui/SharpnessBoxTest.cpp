#include "engine/SharpnessModule.h"
#include "platform/view/Matrix.h"
#include "tests/engine_gui/ToolBox.h"

namespace {

TEST(SharpnessBox, FieldsAndSlidersDriveTheTable) {
    SharpnessModule tool;
    const auto box = buildBox(tool);
    ASSERT_TRUE(box);
    auto* strength = box->findChild<QLineEdit*>("Strength");
    auto* strengthSlider = box->findChild<QSlider*>("StrengthSlider");
    auto* maxChange = box->findChild<QLineEdit*>("MaxChange");
    auto* maxChangeSlider = box->findChild<QSlider*>("MaxChangeSlider");
    ASSERT_TRUE(strength && strengthSlider && maxChange && maxChangeSlider);
    EXPECT_EQ(strength->text(), "0.0");
    EXPECT_EQ(maxChange->text(), "20.0");
    EXPECT_EQ(maxChangeSlider->value(), 200);

    retype(strength, "100");
    EXPECT_EQ(tool.transfer(100, 70), 151);  // k = 4, limited by a maximum change of 20
    EXPECT_EQ(strengthSlider->value(), 1000);

    // Sliding: the field shows the value, the table follows.
    QTest::keyClick(maxChangeSlider, Qt::Key_End);
    EXPECT_EQ(maxChange->text(), "100.0");
    EXPECT_EQ(tool.transfer(100, 70), 190);

    // Reset shows the defaults in the widgets.
    tool.resetInspector();
    EXPECT_EQ(strength->text(), "0.0");
    EXPECT_EQ(maxChangeSlider->value(), 200);
}

}  // namespace
