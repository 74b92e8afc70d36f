/*
 * Checks the drag of a colour out of a colour well through Qt: the data and picture it carries,
 * when its objects are deleted, and whether a refused swatch slides back. The fixture installs the
 * Qt drag as the current one before any test asks for it, then shows the well in a host, which
 * becomes the parent of the QDrag. Both tests run the deferred deletes themselves at the end, as
 * no event loop is running to do so.
 */
#include "toolkit/gui/QtColorDrag.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>

#include <gtest/gtest.h>

#include "platform/gui/ViewHost.h"
#include "toolkit/QVColorWell.h"

namespace {

// An orange well on screen and a press in its middle.
struct ColorDrag : ::testing::Test {
    ColorDrag() {
        QtColorDrag::install();
        well->setColor(Color::colorWithCalibratedRed(1, 0.5f, 0, 1));
        host.setView(well);
        host.show();
        press.type = Event::LeftMouseDown;
        // Half of the well's 40 by 30.
        press.locationInWindow = {20, 15};
    }
    std::shared_ptr<QVColorWell> well = std::make_shared<QVColorWell>(Rect(0, 0, 40, 30));
    ViewHost host;
    Event press;
};

}  // namespace

TEST_F(ColorDrag, AWellDragsItsColourAsTheDesktopsColourType) {
    ASSERT_NE(QVColorDrag::current(), nullptr);
    EXPECT_TRUE(QVColorDrag::dragColor(*well->color(), press, *well, false));
    // Without a desktop the drag ends at once; it stays until the event loop deletes it.
    QDrag* drag = host.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->mimeData()->formats(), QStringList{"application/x-color"});
    // A component of 0.5 is 127.5 of 255 and is rounded up to 128.
    EXPECT_EQ(qvariant_cast<QColor>(drag->mimeData()->colorData()).rgba(), qRgba(255, 128, 0, 255));
    EXPECT_EQ(drag->pixmap().size(), QSize(12, 12));
    // The swatch has a black edge, seen at its corner, around a filling of the dragged colour.
    EXPECT_EQ(drag->pixmap().toImage().pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(drag->pixmap().toImage().pixelColor(5, 5), QColor(255, 128, 0));
    // Deletion is only posted when the drag ends, so the drag can be examined up to this call and
    // is gone after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.findChild<QDrag*>(), nullptr);
}

TEST_F(ColorDrag, ASwatchNobodyTakesSlidesBackOnlyWhenAskedTo) {
    // Without a desktop nobody takes the drop.
    auto ghosts = [] {
        int count = 0;
        // A sliding swatch is a top-level label of its own, known here by its 12 by 12 picture.
        // Hidden labels do not count, nor do other windows.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* label = qobject_cast<QLabel*>(widget);
            count += label && label->isVisible() && label->pixmap().size() == QSize(12, 12);
        }
        return count;
    };
    // The call answers true although nobody takes the drop: the result tells that a drag took
    // place, not that it succeeded.
    ASSERT_TRUE(QVColorDrag::dragColor(*well->color(), press, *well, false));
    EXPECT_EQ(ghosts(), 0);
    ASSERT_TRUE(QVColorDrag::dragColor(*well->color(), press, *well, true));
    EXPECT_EQ(ghosts(), 1);
    // A ghost left open would be counted by a later look at the top-level widgets. The deferred
    // deletes then also clear away the two finished drags.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QLabel*>(widget)) widget->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
