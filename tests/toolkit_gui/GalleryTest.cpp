/*
 * Builds the gallery window and checks that it holds the expected number of each control, that the
 * fields and labels show their starting values, and that the step button updates a value label.
 * Controls are found by walking the widget tree and looking at the view inside each host.
 */
#include "toolkit/gui/Gallery.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/gui/ViewHost.h"
#include "toolkit/QV2DSlider.h"
#include "toolkit/QVColorWell.h"
#include "toolkit/QVHaloTextView.h"
#include "toolkit/QVMinMaxSlider.h"
#include "toolkit/QVProgressBar.h"
#include "toolkit/QVShadowTextView.h"

TEST(Gallery, ShowsEveryControlWithItsValue) {
    std::unique_ptr<QWidget> window(galleryWindow());
    int sliders2D = 0, minMax = 0, bars = 0, shadows = 0, halos = 0, wells = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {  // ViewHost has no meta-object
        auto* host = dynamic_cast<ViewHost*>(widget);
        // Widgets that are not hosts give a null view, and dynamic_cast of null is null, so they
        // add nothing to any count.
        View* view = host ? host->view() : nullptr;
        sliders2D += dynamic_cast<QV2DSlider*>(view) != nullptr;
        minMax += dynamic_cast<QVMinMaxSlider*>(view) != nullptr;
        bars += dynamic_cast<QVProgressBar*>(view) != nullptr;
        shadows += dynamic_cast<QVShadowTextView*>(view) != nullptr;
        halos += dynamic_cast<QVHaloTextView*>(view) != nullptr;
        wells += dynamic_cast<QVColorWell*>(view) != nullptr;
    }
    EXPECT_EQ(sliders2D, 1);
    EXPECT_EQ(minMax, 1);
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(shadows, 3);
    EXPECT_EQ(halos, 3);
    EXPECT_EQ(wells, 6);
    QStringList fields;
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) fields << field->text();
    // The order counts as well: findChildren lists the fields in the order of the widget tree.
    EXPECT_EQ(fields, (QStringList{"135.0", "45.0"}));  // the two circular sliders

    QPushButton* step = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "Step") step = button;
    // Stops the test if the button was not found, as the click below would go through a null
    // pointer.
    ASSERT_NE(step, nullptr);
    step->click();
    // Read only after the click, which runs the connected code before it returns. The labels are
    // picked by their object name "value", so captions are not among them.
    QStringList values;
    for (QLabel* label : window->findChildren<QLabel*>("value")) values << label->text();
    EXPECT_TRUE(values.contains("40 %")) << values.join(" | ").toStdString();
    EXPECT_TRUE(values.contains("x 0.00   y 0.00"));
}
