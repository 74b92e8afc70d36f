/*
 * Checks how a view maps between its frame in the window and its bounds, when the bounds follow
 * the frame, what drawing receives and what the view asks of its host. A recording host and a
 * drawing view keep what they are called with, so the tests compare plain values afterwards. The
 * expected coordinates come from dividing bounds size by frame size on each axis. A separate test
 * pins the event type codes.
 */
#include "platform/view/Graphics.h"
#include "platform/view/RecordingGraphics.h"
#include "platform/view/View.h"

#include <gtest/gtest.h>

namespace {

class RecordingHost : public ViewHostInterface {
public:
    void viewNeedsDisplay(View&) override { ++needsDisplay; }
    void displayView(View&) override { ++displays; }
    // The answer is whatever the test put into visible, so a test can move or empty the visible
    // area between two calls.
    Rect visibleRectOfView(const View&) const override { return visible; }
    void viewFrameDidChange(View& view) override { frames.push_back(view.frame()); }

    int needsDisplay = 0;
    int displays = 0;
    Rect visible;
    std::vector<Rect> frames;
};

// Draws a unit square at the bounds origin and notes what drawRect was given.
class SquareView : public View {
public:
    using View::View;
    void drawRect(Rect rect) override {
        drawnRect = rect;
        // Has to be captured during the call: the drawing test expects no current context once
        // drawInContext has returned.
        current = Graphics::current();
        current->fillRect({bounds().origin, Size{1, 1}});
    }
    Rect drawnRect;
    Graphics* current = nullptr;
};

}  // namespace

TEST(View, ConvertsBetweenWindowAndScaledBounds) {
    View view({10, 20, 100, 50});
    // One window unit is 2/100 = 0.02 across and 2/50 = 0.04 up. Window (60, 45) gives -1 + 50 *
    // 0.02 = 0 and -1 + 25 * 0.04 = 0.
    view.setBounds({-1, -1, 2, 2});
    struct Case { Point window; Point inBounds; };
    const Case cases[] = {
        {{60, 45}, {0, 0}},     // centre
        {{10, 20}, {-1, -1}},   // lower-left corner
        {{110, 70}, {1, 1}},    // upper-right corner
        {{160, 20}, {2, -1}},   // outside: not clamped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.convertPointFromWindow(c.window), c.inBounds) << c.window.x << "," << c.window.y;
        EXPECT_EQ(view.convertPointToWindow(c.inBounds), c.window);
    }
    EXPECT_EQ(view.convertRectFromWindow({35, 32.5f, 50, 25}), (Rect{-0.5f, -0.5f, 1, 1}));
    EXPECT_EQ(view.convertRectToWindow({-0.5f, -0.5f, 1, 1}), (Rect{35, 32.5f, 50, 25}));
}

TEST(View, BoundsFollowTheFrameSizeUntilSetAndThenStay) {
    RecordingHost host;
    View view({0, 0, 30, 40});
    view.setHost(&host);
    EXPECT_EQ(view.bounds(), (Rect{0, 0, 30, 40}));
    view.setFrameSize({60, 80});
    EXPECT_EQ(view.bounds(), (Rect{0, 0, 60, 80}));
    view.setFrameSize({60, 80});  // no change: the host hears nothing
    // The size equals the frame's, yet setting bounds explicitly is enough to stop them from
    // following the next frame change.
    view.setBounds({98, -15, 60, 80});
    view.setFrame({5, 5, 120, 40});
    EXPECT_EQ(view.bounds(), (Rect{98, -15, 60, 80}));
    // The scales are now 60/120 = 0.5 and 80/40 = 2, so x is 98 + 60 * 0.5 = 128 and y is -15 + 20
    // * 2 = 25.
    EXPECT_EQ(view.convertPointFromWindow({65, 25}), (Point{128, 25}));
    EXPECT_EQ(host.frames, (std::vector<Rect>{{0, 0, 60, 80}, {5, 5, 120, 40}}));
}

TEST(View, DrawingIsScaledToTheFrameAndFindsItsContext) {
    SquareView view({7, 9, 100, 50});
    view.setBounds({-1, -1, 2, 2});
    RecordingGraphics g;
    g.translate(3, 3);  // whatever the host had set up stays underneath
    view.drawInContext(g, {50, 0, 50, 50});

    EXPECT_EQ(view.current, &g);
    EXPECT_EQ(Graphics::current(), nullptr);
    EXPECT_EQ(view.drawnRect, (Rect{0, -1, 1, 2}));  // the right half, in bounds terms
    ASSERT_EQ(g.operations().size(), 1u);
    const Transform& t = g.operations()[0].state.transform;
    EXPECT_EQ(t.apply({-1, -1}), (Point{3, 3}));     // bounds origin at the frame's corner
    // Scaled by 50 and 25: 3 + 2 * 50 = 103 and 3 + 2 * 25 = 53. The frame origin (7, 9) is not
    // added; placing the context there is left to the caller.
    EXPECT_EQ(t.apply({1, 1}), (Point{103, 53}));
    EXPECT_EQ(g.state().transform, (Transform{1, 1, 3, 3}));  // restored after drawing
}

TEST(View, DisplayRequestsAndVisibleRectGoThroughTheHost) {
    View view({0, 0, 200, 100});
    view.setBounds({0, 0, 100, 50});
    view.setNeedsDisplay(true);  // no host yet: nothing to do
    EXPECT_EQ(view.visibleRect(), view.bounds());

    RecordingHost host;
    view.setHost(&host);
    host.visible = {20, 10, 100, 40};
    view.setNeedsDisplay(true);
    view.setNeedsDisplay(false);
    view.display();
    // One, not three: neither the request made before the host was set nor the one with false
    // reaches it.
    EXPECT_EQ(host.needsDisplay, 1);
    EXPECT_EQ(host.displays, 1);
    // Bounds are half the frame's size, so the host's rectangle is halved on both axes.
    EXPECT_EQ(view.visibleRect(), (Rect{10, 5, 50, 20}));
    host.visible = {};
    EXPECT_TRUE(view.visibleRect().isEmpty());
}

TEST(Event, TypeCodesBuildTheOldPlatformsMasks) {
    // A drag loop waits for left-up or left-dragged: mask 68.
    EXPECT_EQ((1 << Event::LeftMouseUp) | (1 << Event::LeftMouseDragged), 68);
}
