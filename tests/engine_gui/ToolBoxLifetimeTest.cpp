/*
 * Takes a module and its box of controls apart in both orders and works what is left. Modules are
 * made by name, their boxes come from buildBox, and useEveryControl sends keys and mouse events to
 * the widgets. The tests pass if nothing crashes and the objects can still be built and used.
 */
#include "engine/ModuleRegistry.h"
#include "platform/gui/ViewHost.h"
#include "tests/engine_gui/ToolBox.h"

namespace {

const char* const toolNames[] = {"Brightness", "Levels",    "Balance",       "Saturation",
                                 "Tone",       "Sharpness", "NoiseReduction"};

// Every control of the box as a user works it: typing, sliders, a press and drag on each view.
void useEveryControl(QWidget& box) {
    for (QLineEdit* field : box.findChildren<QLineEdit*>()) {
        retype(field, "7");
        // Return ends the editing, so handlers for a finished entry run too.
        QTest::keyClick(field, Qt::Key_Return);
    }
    for (QSlider* slider : box.findChildren<QSlider*>()) QTest::keyClick(slider, Qt::Key_End);
    for (ViewHost* host : box.findChildren<ViewHost*>()) {
        // Qt counts rows from the top, so this is 5 pixels above the bottom edge.
        QTest::mousePress(host, Qt::LeftButton, {}, QPoint(20, host->height() - 5));
        QTest::mouseMove(host, QPoint(40, host->height() - 6));
        QTest::mouseRelease(host, Qt::LeftButton, {}, QPoint(40, host->height() - 6));
        // repaint draws at once, while the box still exists.
        host->repaint();
    }
}

TEST(ToolBoxLifetime, ABoxOutlivingItsToolActsOnNothing) {
    for (const char* name : toolNames) {
        std::unique_ptr<Module> tool = ModuleRegistry::makeModule(name);
        ASSERT_TRUE(tool) << name;
        const auto box = buildBox(*tool);
        ASSERT_TRUE(box) << name;
        box->show();
        // The box's controls now have no module behind them.
        tool.reset();
        useEveryControl(*box);
    }
}

TEST(ToolBoxLifetime, AToolOutlivingItsBoxKeepsWorking) {
    for (const char* name : toolNames) {
        std::unique_ptr<Module> tool = ModuleRegistry::makeModule(name);
        ASSERT_TRUE(tool) << name;
        {
            const auto box = buildBox(*tool);
            ASSERT_TRUE(box) << name;
            box->show();
            useEveryControl(*box);
        }
        tool->resetInspector();  // writes into the cells the box showed
        const auto again = buildBox(*tool);
        ASSERT_TRUE(again) << name;
        useEveryControl(*again);
    }
}

}  // namespace
