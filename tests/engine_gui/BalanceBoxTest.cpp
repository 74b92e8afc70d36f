/*
 * Drives the balance box as a user would and checks that its fields, its slider, its point view
 * and the module's tables stay in step. The steps build on one another.
 */
#include "engine/BackgroundSlider.h"
#include "engine/BalanceModule.h"
#include "platform/gui/ViewHost.h"
#include "tests/engine_gui/ToolBox.h"

namespace {

TEST(BalanceBox, FieldsSlidersAndThePointDriveTheTables) {
    BalanceModule tool;
    const auto box = buildBox(tool);
    ASSERT_TRUE(box);
    box->show();
    auto* amount = box->findChild<QLineEdit*>("Amount");
    auto* angle = box->findChild<QLineEdit*>("Angle");
    auto* angleSlider = box->findChild<QSlider*>("AngleSlider");
    auto* point = box->findChild<ViewHost*>("Point");
    ASSERT_TRUE(amount && angle && angleSlider && point);

    retype(amount, "10");
    EXPECT_EQ(tool.redTransfer()[0], 18);
    EXPECT_EQ(tool.greenTransfer()[100], 92);

    // The amount is still 10, so the point's x becomes 10 · cos(−180°) = −10.
    QTest::keyClick(angleSlider, Qt::Key_Home);  // −180°: towards cyan
    EXPECT_EQ(angle->text(), "-180.0");
    EXPECT_EQ(tool.redTransfer()[100], 82);
    EXPECT_DOUBLE_EQ(tool.pointSlider()->xValue(), -10);

    // A click straight above the centre pushes towards 90°.
    QTest::mouseClick(point, Qt::LeftButton, {}, QPoint(point->width() / 2, point->height() / 4));
    EXPECT_EQ(angle->text(), "90.0");
    EXPECT_EQ(amount->text(), "12.5");
    // The slider counts tenths of a degree, so 90.0 is 900.
    EXPECT_EQ(angleSlider->value(), 900);
}

}  // namespace
