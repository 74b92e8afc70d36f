/*
 * Drives a ViewHost widget with simulated Qt input and checks what the View inside it gets: events
 * in the view's own coordinates, keys, size changes, the visible part and redraws. The input tests
 * go through showInHost, which sets the view's frame and bounds, puts it in the host and waits
 * until the window is active. EventView then records what reaches it, and the test compares that
 * record with the expected sequence. Size changes are checked in both directions between host and
 * view.
 */
#include "platform/gui/ViewHost.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/view/Graphics.h"

namespace {

// Keeps every event it is given, in bounds coordinates.
class EventView : public View {
public:
    struct Received {
        Event::Type type;
        Point location;
        uint32_t modifiers;
        int clickCount;
        std::string characters;
    };
    using View::View;
    void mouseDown(const Event& e) override { note(e); }
    void mouseDragged(const Event& e) override { note(e); }
    void mouseUp(const Event& e) override { note(e); }
    void rightMouseDown(const Event& e) override { note(e); }
    void keyDown(const Event& e) override { note(e); }
    bool acceptsFirstMouse(const Event*) const override { return firstMouse; }
    bool acceptsFirstResponder() const override { return firstResponder; }
    void drawRect(Rect) override { ++draws; }

    void note(const Event& e) {
        // Converted on arrival, with the frame and bounds in force at that moment, so a later
        // resize does not change what was recorded.
        received.push_back({e.type, convertPointFromWindow(e.locationInWindow), e.modifierFlags,
                            e.clickCount, e.characters});
    }
    std::vector<Received> received;
    bool firstMouse = true;
    bool firstResponder = true;
    // Compared before and after a redraw request, not with a fixed number, since the window system
    // may ask for extra paints.
    int draws = 0;
};

std::shared_ptr<EventView> showInHost(ViewHost& host, Rect frame, Rect bounds) {
    auto view = std::make_shared<EventView>(frame);
    view->setBounds(bounds);
    host.setView(view);
    host.show();
    host.activateWindow();
    // EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one. After a timeout the test goes on, already marked as failed.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    return view;
}

}  // namespace

TEST(ViewHost, MouseEventsArriveInScaledYUpBounds) {
    ViewHost host;
    auto view = showInHost(host, {0, 0, 200, 100}, {-1, -1, 2, 2});
    ASSERT_EQ(host.size(), QSize(200, 100));

    // Qt's y grows downwards from the top left, the view's upwards. The point (150, 25) is 75
    // above the bottom, so x = -1 + 150 / 200 * 2 = 0.5 and y = -1 + 75 / 100 * 2 = 0.5.
    QTest::mousePress(&host, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 25));
    QTest::mouseMove(&host, QPoint(200, 100));
    QTest::mouseRelease(&host, Qt::LeftButton, Qt::NoModifier, QPoint(50, 75));
    QTest::mouseMove(&host, QPoint(10, 10));  // no button: not a drag
    // A click is a press and a release, but EventView overrides no right-button release, so this
    // adds a single record at the bottom left corner.
    QTest::mouseClick(&host, Qt::RightButton, Qt::NoModifier, QPoint(0, 100));

    const auto& r = view->received;
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].type, Event::LeftMouseDown);
    EXPECT_EQ(r[0].location, (Point{0.5f, 0.5f}));
    EXPECT_EQ(r[0].modifiers, Event::ShiftKeyMask);
    EXPECT_EQ(r[0].clickCount, 1);
    EXPECT_EQ(r[1].type, Event::LeftMouseDragged);
    EXPECT_EQ(r[1].location, (Point{1, -1}));
    EXPECT_EQ(r[2].type, Event::LeftMouseUp);
    EXPECT_EQ(r[2].location, (Point{-0.5f, -0.5f}));
    EXPECT_EQ(r[3].type, Event::RightMouseDown);
    EXPECT_EQ(r[3].location, (Point{-1, -1}));
}

TEST(ViewHost, TabReachesAViewThatTakesTheKeyboard) {
    ViewHost host;
    auto view = showInHost(host, {0, 0, 50, 50}, {0, 0, 50, 50});
    host.setFocus();
    // Qt normally uses Tab to move the focus to another widget. Here it has to arrive as a
    // character, and the host must still have the focus afterwards.
    QTest::keyClick(&host, Qt::Key_Tab);
    QTest::keyClick(&host, 'a');
    ASSERT_EQ(view->received.size(), 2u);
    EXPECT_EQ(view->received[0].type, Event::KeyDown);
    EXPECT_EQ(view->received[0].characters, "\t");
    EXPECT_EQ(view->received[1].characters, "a");
    EXPECT_TRUE(host.hasFocus());
}

TEST(ViewHost, FirstClickIntoAnInactiveWindowOnlyActivatesUnlessTheViewAcceptsIt) {
    for (bool accepts : {false, true}) {
        ViewHost host;
        auto view = showInHost(host, {0, 0, 50, 50}, {0, 0, 50, 50});
        view->firstMouse = accepts;
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // The host's window is inactive now that the other one is active. If the view declines the
        // press, the drag and release that belong to it are withheld too, hence 0 records and not
        // 2; otherwise all three arrive.
        QTest::mousePress(&host, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseMove(&host, QPoint(20, 20));
        QTest::mouseRelease(&host, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        EXPECT_EQ(view->received.size(), accepts ? 3u : 0u) << accepts;
    }
}

TEST(ViewHost, FollowsTheViewsFrameAndGivesItsOwnSize) {
    ViewHost host;
    auto view = std::make_shared<EventView>(Rect{});
    // The view's frame is empty, so the size set here must survive setView and be passed on to the
    // view.
    host.resize(120, 80);
    host.setView(view);
    host.show();
    EXPECT_EQ(view->frame().size, (Size{120, 80}));
    view->setFrameSize({300, 40});
    EXPECT_EQ(host.size(), QSize(300, 40));
    host.resize(60, 60);
    EXPECT_EQ(view->frame().size, (Size{60, 60}));
    EXPECT_EQ(view->bounds().size, (Size{60, 60}));  // bounds never set: they follow
}

TEST(ViewHost, VisibleRectIsThePartShownByTheScrollArea) {
    QScrollArea scroll;
    // Allocated with new because QScrollArea takes ownership in setWidget and deletes the widget
    // itself.
    auto* host = new ViewHost;
    auto view = std::make_shared<EventView>(Rect{0, 0, 400, 300});
    host->setView(view);
    scroll.setWidget(host);
    // With no frame and no scroll bars the viewport is the full 100 x 100, which the expected
    // rectangle relies on.
    scroll.setFrameShape(QFrame::NoFrame);
    scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll.resize(100, 100);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    scroll.horizontalScrollBar()->setValue(30);
    scroll.verticalScrollBar()->setValue(0);  // the top of the picture: y up, so 200 ... 300
    EXPECT_EQ(view->visibleRect(), (Rect{30, 200, 100, 100}));

    const int before = view->draws;
    view->setNeedsDisplay(true);
    // The redraw request is carried out later, so the event loop has to run before the count can
    // grow.
    QTest::qWait(20);
    EXPECT_GT(view->draws, before);
}
