/*
 * Checks that the six colour rows of the tone box have working widgets, then drives two rows and
 * resets them. The tables hold 256 entries per luminance, so an entry is read at Y · 256 + sample.
 */
#include "engine/ToneModule.h"
#include "tests/engine_gui/ToolBox.h"

namespace {

TEST(ToneBox, EachRowsFieldAndSliderDriveItsTable) {
    ToneModule tool;
    const auto box = buildBox(tool);
    ASSERT_TRUE(box);
    for (const char* name : {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta"}) {
        auto* field = box->findChild<QLineEdit*>(name);
        ASSERT_TRUE(field && box->findChild<QSlider*>(QString(name) + "Slider")) << name;
        EXPECT_EQ(field->text(), "0.0");
    }
    auto* cyan = box->findChild<QLineEdit*>("Cyan");
    auto* cyanSlider = box->findChild<QSlider*>("CyanSlider");
    auto* blue = box->findChild<QLineEdit*>("Blue");
    auto* blueSlider = box->findChild<QSlider*>("BlueSlider");

    // (50, 150, 200), Y = 137: cyan −100 takes red to the grey level.
    retype(cyan, "-100");
    EXPECT_EQ(tool.transferR()[137 * 256 + 50], 137);
    EXPECT_EQ(cyanSlider->value(), -1000);
    // Cyan acts on the red sample here; blue keeps its 200.
    EXPECT_EQ(tool.transferB()[137 * 256 + 200], 200);

    QTest::keyClick(blueSlider, Qt::Key_Home);
    EXPECT_EQ(blue->text(), "-100.0");
    // A typed field keeps its text as typed, while a field driven by its slider gets one decimal.
    EXPECT_EQ(cyan->text(), "-100");
    EXPECT_EQ(tool.transferB()[137 * 256 + 200], 137);

    tool.resetInspector();
    EXPECT_EQ(cyan->text(), "0.0");
    EXPECT_EQ(blueSlider->value(), 0);
    EXPECT_EQ(tool.transferR()[137 * 256 + 50], 50);
}

}  // namespace
