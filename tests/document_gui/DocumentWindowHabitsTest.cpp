/*
 * Sends made-up wheel, pinch, drag and key events to an open document window and checks the zoom,
 * scroll position, opened files and window geometry that result. The zoom checks work out which
 * picture point lies under the pointer before and after an event, so they test what a user would
 * see and not a particular scroll value. The drop test replaces the run loop and the open handler
 * for the whole process and has to take both out again before its locals go.
 */
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include "DocumentWindowFixture.h"
#include "platform/foundation/ManualRunLoop.h"
#include "platform/foundation/Workspace.h"

namespace {

// Qt counts the angle in eighths of a degree, so 120 is one notch of a common wheel, positive when
// turned away from the user. The pixel delta stays null, which leaves the receiver only the angle
// to go by.
void turnWheel(QWidget* viewport, QPoint at, int angle, Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// The picture point at a point of the viewport.
QPointF pictureAt(const ImageFile& document, QPoint at) {
    // The visible rectangle is in zoomed pixels with y running up, while y in the viewport runs
    // down, so the height is taken from the top edge. With maxY 500 and zoom 2, a point 40 below
    // the top gives (500 - 40) / 2 = 230.
    const Rect v = document.view()->visibleRect();
    return {(v.x() + at.x()) / document.zoom(), (v.maxY() - at.y()) / document.zoom()};
}

}  // namespace

TEST_F(DocumentWindowTest, CtrlWheelZoomsAroundTheMouseAndShiftWheelScrollsSideways) {
    std::shared_ptr<ImageFile> document = open(pictureFile(900, 700));
    ASSERT_TRUE(document);
    BitmapScrollArea& area = *windowOf(*document).scrollArea();
    QWidget* viewport = area.viewport();
    // Over the middle, and near the corners of the picture scrolled to its far corner.
    const QPoint far(viewport->width() - 7, viewport->height() - 7);
    // As y runs up, (900, 0) is the lower right corner of the picture and (0, 700) the upper left.
    // There scrolling is at its limit, where keeping the point under the mouse is hardest.
    for (auto [centre, at] : {std::pair{QPoint(450, 350), QPoint(viewport->width() * 3 / 4, viewport->height() / 3)},
                              std::pair{QPoint(900, 0), far}, std::pair{QPoint(0, 700), QPoint(6, 6)}}) {
        // Each round starts again from 100%, so that one notch must end at 200%.
        document->zoomToFactor(1, false);
        document->scrollToCenterAt(centre.x(), centre.y());
        const QPointF under = pictureAt(*document, at);
        turnWheel(viewport, at, 120, Qt::ControlModifier);
        EXPECT_EQ(document->zoom(), 2);
        EXPECT_EQ(area.zoomChooser()->currentText(), "200%");
        EXPECT_NEAR(pictureAt(*document, at).x(), under.x(), 1) << at.x() << "," << at.y();
        EXPECT_NEAR(pictureAt(*document, at).y(), under.y(), 1) << at.x() << "," << at.y();
    }
    document->zoomToFactor(1, false);
    document->scrollToCenterAt(450, 350);
    const QPoint at(viewport->width() * 3 / 4, viewport->height() / 3);
    const QPointF under = pictureAt(*document, at);
    turnWheel(viewport, at, 120, Qt::ControlModifier);
    // A touchpad's turn in small parts adds up to one step.
    for (int part = 0; part < 4; ++part) turnWheel(viewport, at, -30, Qt::ControlModifier);
    // Four parts of -30 make -120, one notch back from 200% to 100%. The point under the mouse is
    // still the one from before both zooms.
    EXPECT_EQ(document->zoom(), 1);
    EXPECT_NEAR(pictureAt(*document, at).x(), under.x(), 1);
    EXPECT_NEAR(pictureAt(*document, at).y(), under.y(), 1);

    const Rect before = document->view()->visibleRect();
    // With Shift a turn towards the user moves right and leaves y alone; without it the same turn
    // moves down and leaves x alone. Neither may zoom.
    turnWheel(viewport, at, -120, Qt::ShiftModifier);
    const Rect sideways = document->view()->visibleRect();
    EXPECT_GT(sideways.x(), before.x());
    EXPECT_EQ(sideways.y(), before.y());
    turnWheel(viewport, at, -120, Qt::NoModifier);
    EXPECT_EQ(document->view()->visibleRect().x(), sideways.x());
    EXPECT_LT(document->view()->visibleRect().y(), sideways.y());  // down the picture
    EXPECT_EQ(document->zoom(), 1);

    // A pinch spreading the fingers by a half zooms in by a step around its middle.
    const QPoint middle(viewport->width() / 2, viewport->height() / 2);
    const QPointF pinched = pictureAt(*document, middle);
    // The parts add up to 0.25, 0.5 and 0.625. They must give one step from 100% to 200%, and what
    // is left over must not start a second.
    for (double spread : {0.25, 0.25, 0.125}) {
        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, middle, middle,
                                  viewport->mapToGlobal(middle), spread, QPointF());
        QApplication::sendEvent(viewport, &pinch);
    }
    EXPECT_EQ(document->zoom(), 2);
    EXPECT_NEAR(pictureAt(*document, middle).x(), pinched.x(), 1);
    EXPECT_NEAR(pictureAt(*document, middle).y(), pinched.y(), 1);
}

TEST_F(DocumentWindowTest, PictureFilesDroppedOnTheWindowOpenAndOthersAreRefused) {
    std::shared_ptr<ImageFile> document = open(pictureFile(300, 200));
    ASSERT_TRUE(document);
    ManualRunLoop loop;
    RunLoop::setCurrent(&loop);
    std::vector<std::string> opened;
    Workspace::setOpenFileHandler([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    QWidget* viewport = windowOf(*document).scrollArea()->viewport();
    // Sends the drop even when the enter was refused, so both handlers have to come to the same
    // decision. Copy and move are both offered, and the result is true only if the window picks
    // copy, since a move would let the source remove its file.
    const auto drag = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&windowOf(*document), &enter);
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&windowOf(*document), &drop);
        EXPECT_EQ(enter.isAccepted(), drop.isAccepted());
        return enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
    };
    EXPECT_FALSE(drag({QUrl::fromLocalFile("/p/notes.txt")}));
    EXPECT_FALSE(drag({QUrl("https://example.org/picture.png")}));
    // One picture among the files is enough for the drop to be accepted, but only the picture may
    // reach the open handler.
    EXPECT_TRUE(drag({QUrl::fromLocalFile("/p/notes.txt"), QUrl::fromLocalFile("/p/picture.jpg")}));
    // The opened files are checked after the loop has moved on, so the opening may happen later
    // than the drop itself.
    loop.advanceBy(1);
    EXPECT_EQ(opened, std::vector<std::string>{"/p/picture.jpg"});
    // The window takes the drop wherever it is over the window, the picture included.
    EXPECT_TRUE(windowOf(*document).acceptDrops());
    EXPECT_FALSE(viewport->acceptDrops());
    // The handler refers to a local vector and the current loop is a local object, so both are
    // taken out before the test returns.
    Workspace::setOpenFileHandler(nullptr);
    RunLoop::setCurrent(nullptr);
}

TEST_F(DocumentWindowTest, FullScreenCoversTheScreenAndEscapeRestoresTheWindow) {
    std::shared_ptr<ImageFile> document = open(pictureFile(300, 200));
    ASSERT_TRUE(document);
    DocumentWindow& window = windowOf(*document);
    const QRect normal = window.geometry();
    const QSize maximum = window.maximumSize();
    window.setFullScreen(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isFullScreen());
    // A window is otherwise held to the size of its zoomed picture, and that limit would keep it
    // from covering the screen.
    EXPECT_GT(window.maximumWidth(), maximum.width());
    // Fitting fills the screen; zooming out leaves the window as it is.
    document->zoomToFit();
    EXPECT_GT(document->zoom(), 1);
    const QRect full = window.geometry();
    document->zoomToFactor(0.125, false);
    EXPECT_EQ(window.geometry(), full);

    // The window's size follows the zoom, so the zoom goes back to 100% first; otherwise the
    // restored geometry could not be compared with the one noted at the start.
    document->zoomToFactor(1, false);
    QTest::keyClick(window.scrollArea(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.geometry(), normal);
    EXPECT_EQ(window.maximumSize(), maximum);
    // Escape means nothing more then.
    QTest::keyClick(window.scrollArea(), Qt::Key_Escape);
    EXPECT_EQ(window.geometry(), normal);
}
