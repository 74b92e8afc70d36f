#include "engine/NoiseReductionModule.h"
#include "engine/gui/ToolBoxes.h"
#include "platform/gui/InterfaceRegistry.h"

#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(NoiseReductionBox, FieldsAndSlidersDriveTheTable) {
    registerToolBoxes();
    NoiseReductionModule tool;
    std::unique_ptr<QWidget> box(InterfaceRegistry::build<Module>(tool.nibName(), tool));
    ASSERT_TRUE(box);
    auto* noiseLevel = box->findChild<QLineEdit*>("NoiseLevel");
    auto* reduction = box->findChild<QLineEdit*>("Reduction");
    auto* reductionSlider = box->findChild<QSlider*>("ReductionSlider");
    ASSERT_TRUE(noiseLevel && reduction && reductionSlider);
    EXPECT_EQ(reduction->text(), "75.0");
    EXPECT_EQ(reductionSlider->value(), 750);

    noiseLevel->selectAll();
    QTest::keyClicks(noiseLevel, "10");
    reduction->selectAll();
    QTest::keyClicks(reduction, "100");
    EXPECT_EQ(reductionSlider->value(), 1000);
    EXPECT_EQ(tool.transfer(100, 120), 117);

    QTest::keyClick(reductionSlider, Qt::Key_Home);
    EXPECT_EQ(reduction->text(), "0.0");
    EXPECT_EQ(tool.transfer(100, 120), 100);  // no reduction
}

}  // namespace
