#include "toolkit/gui/QtColorDrag.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>

#include <gtest/gtest.h>

#include "platform/gui/ViewHost.h"
#include "toolkit/QVColorWell.h"

TEST(QtColorDrag, AWellDragsItsColourAsTheDesktopsColourType) {
    QtColorDrag::install();
    ASSERT_NE(QVColorDrag::current(), nullptr);
    auto well = std::make_shared<QVColorWell>(Rect(0, 0, 40, 30));
    well->setColor(Color::colorWithCalibratedRed(1, 0.5f, 0, 1));
    ViewHost host;
    host.setView(well);
    host.show();

    Event press;
    press.type = Event::LeftMouseDown;
    press.locationInWindow = {20, 15};
    EXPECT_TRUE(QVColorDrag::dragColor(*well->color(), press, *well, false));
    // Without a desktop the drag ends at once; it stays until the event loop deletes it.
    QDrag* drag = host.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->mimeData()->formats(), QStringList{"application/x-color"});
    EXPECT_EQ(qvariant_cast<QColor>(drag->mimeData()->colorData()).rgba(), qRgba(255, 128, 0, 255));
    EXPECT_EQ(drag->pixmap().size(), QSize(12, 12));
    EXPECT_EQ(drag->pixmap().toImage().pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(drag->pixmap().toImage().pixelColor(5, 5), QColor(255, 128, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.findChild<QDrag*>(), nullptr);
}
