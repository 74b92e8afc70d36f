/*
 * Checks the line that divides the view, first as bare geometry and then as a document uses it.
 * The line is kept as a normal (a, b) and a distance d from the centre, and cornerD gives the same
 * distance from a corner. The normal's b runs against the y of points, which is why h - y appears
 * in the equation. A document reports the distance from the corner of its visible part.
 */
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "document/Divider.h"

TEST(Divider, ANormalOfZeroBecomesTheVerticalCentreLine) {
    Divider divider;
    divider.normalize();
    EXPECT_EQ(divider.a(), 1);
    EXPECT_EQ(divider.b(), 0);
    EXPECT_EQ(divider.d(), 0);
    // The normal (3, 4) has length 5, and dividing all three numbers by it leaves the same line:
    // 3/5, 4/5, 10/5.
    Divider scaled(3, 4, 10);
    scaled.normalize();
    EXPECT_DOUBLE_EQ(scaled.a(), 0.6);
    EXPECT_DOUBLE_EQ(scaled.b(), 0.8);
    EXPECT_DOUBLE_EQ(scaled.d(), 2);
}

TEST(Divider, PressesRotateOnlyNearTheLineAndAwayFromTheCentre) {
    const double w = 600, h = 400;
    struct Case {
        Point press;
        bool rotates;
    } cases[] = {
        {{w / 12, h / 2}, true},             // on the line, near the left edge
        {{w / 12, h / 2 + 9.99f}, true},
        {{w / 12, h / 2 + 10}, false},       // exactly 10 away is not close enough
        {{w / 12, h / 2 - 10}, false},
        {{w / 2, h / 2}, false},             // the centre never rotates, even on the line
        {{w / 6 + 1, h / 2}, false},         // inside the central region
        {{w / 6, h / 2}, true},              // its bounds are strict
    };
    for (const Case& c : cases) {
        // Runs across the whole width at y = 200, so a press is |y - 200| away from it. The
        // central region begins at x = 600 / 6 = 100.
        Divider horizontal(0, 1, 0);
        EXPECT_EQ(horizontal.isRotationMode(c.press, w, h), c.rotates) << c.press.x << "," << c.press.y;
    }
}

TEST(Divider, MovingKeepsTheDirectionAndRotatingKeepsTheAdjustedSide) {
    const double w = 600, h = 400;
    Divider divider(1, 0, 0);
    // For a vertical line just x matters: 450 - 300 = 150.
    divider.moveTo({450, 80}, w, h);
    EXPECT_EQ(divider.a(), 1);
    EXPECT_EQ(divider.b(), 0);
    EXPECT_EQ(divider.d(), 150);
    EXPECT_EQ(divider.cornerD(w, h), 450);

    // Vertical through the centre, turned about the centre towards a point straight below:
    // still vertical, the adjusted side still on the right.
    Divider vertical(1, 0, 0);
    const Point anchor = vertical.rotationAnchor(w, h);
    EXPECT_EQ(anchor.x, 300);
    EXPECT_EQ(anchor.y, 200);
    EXPECT_TRUE(vertical.rotateTo({300, 20}, anchor, w, h));
    EXPECT_DOUBLE_EQ(vertical.a(), 1);
    EXPECT_DOUBLE_EQ(vertical.b(), 0);
    EXPECT_DOUBLE_EQ(vertical.d(), 0);

    // Turned to the diagonal through the anchor and (400, 100): the line passes through both.
    EXPECT_TRUE(vertical.rotateTo({400, 100}, anchor, w, h));
    // (-a, -b, -d) describes the same line with its sides swapped, so the sign of a shows that the
    // adjusted side was kept.
    EXPECT_GT(vertical.a(), 0);
    // Here b = -a with a = √½, and both points give about 70.7.
    for (Point p : {anchor, Point{400, 100}})
        EXPECT_NEAR(vertical.a() * p.x + vertical.b() * (h - p.y), vertical.cornerD(w, h), 1e-9);

    // Two equal points fix no direction, so the turn is refused.
    EXPECT_FALSE(vertical.rotateTo(anchor, anchor, w, h));
}

TEST(Divider, TheAnchorIsTheFootOfThePerpendicularFromTheCentre) {
    Divider horizontal(0, 1, 50);  // 50 below the centre
    // The foot lies straight under the centre: x stays 600 / 2 and y is 200 - 50.
    const Point anchor = horizontal.rotationAnchor(600, 400);
    EXPECT_EQ(anchor.x, 300);
    EXPECT_EQ(anchor.y, 150);
}

using DocumentDivider = DocumentTest;

TEST_F(DocumentDivider, OpensVerticalThroughTheMiddleAndStaysPutWhileScrollingAndZooming) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    ASSERT_TRUE(document);
    document->zoomToFactor(1, false);
    const Rect v = visible(*document);
    EXPECT_EQ(document->dividerA(), 1);
    EXPECT_EQ(document->dividerB(), 0);
    EXPECT_EQ(document->dividerD(), v.width() / 2);

    document->moveDividerTo({100, 50});
    EXPECT_EQ(document->dividerD(), 100);
    document->scrollToCenterAt(900, 700);
    EXPECT_NE(visible(*document).origin, v.origin);
    EXPECT_EQ(document->dividerD(), 100);
    document->zoomToFactor(0.5, false);
    // The distance belongs to the view, not to the picture beneath it, so neither scrolling nor
    // zooming changes it.
    EXPECT_EQ(document->dividerD(), 100);
    EXPECT_EQ(document->dividerA(), 1);
}

TEST_F(DocumentDivider, DividerOperationsRedrawTheMainWindow) {
    std::shared_ptr<ImageFile> document = open(300, 200);
    const int before = context.redrawCount();
    document->moveDividerTo({10, 10});
    EXPECT_EQ(context.redrawCount(), before + 1);
    document->rotateDividerTo({50, 50}, document->rotationAnchor());
    EXPECT_EQ(context.redrawCount(), before + 2);
    const Point anchor = document->rotationAnchor();
    document->rotateDividerTo(anchor, anchor);  // no change, no redraw
    EXPECT_EQ(context.redrawCount(), before + 2);
}
