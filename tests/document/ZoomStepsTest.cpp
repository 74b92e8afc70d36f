/*
 * Checks how a document moves between zoom factors: stepping through the chooser's fixed ones,
 * fitting the picture into an area, and zooming around a point. The stepping and fitting rules are
 * first tried as plain functions on tables of numbers, then through a document in a FakeWindow,
 * where the clip origin and the window size also have a say.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DocumentFixture.h"

using ZoomSteps = DocumentTest;

TEST_F(ZoomSteps, InAndOutStepThroughTheChoosersFactors) {
    struct Case {
        double zoom;
        int direction;
        double stepped;
    } cases[] = {
        {1, +1, 2},         {1, -1, 0.5},        {0.125, +1, 0.25}, {0.5, +1, 1},
        {4, +1, 4},         {0.125, -1, 0.125},  // the ends stay
        {0.37, +1, 0.5},    {0.37, -1, 0.25},    // a fitted factor goes to its neighbours
        {32, -1, 4},        {0.01, +1, 0.125},   {1 + 1e-12, +1, 2}, {1 - 1e-12, -1, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitmapController::steppedZoom(c.zoom, c.direction), c.stepped) << c.zoom << " " << c.direction;
}

TEST_F(ZoomSteps, InThenOutReturnsToTheSameFactorAndPlace) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    document->zoomToFactor(1, false);
    document->scrollToCenterAt(1001, 777);
    const Rect before = visible(*document);
    document->zoomStep(+1);
    EXPECT_EQ(document->zoom(), 2);
    // An item's tag is a thousand times its factor.
    EXPECT_EQ(document->zoomPopup()->selectedCell()->tag(), 2000);
    document->zoomStep(-1);
    EXPECT_EQ(document->zoom(), 1);
    EXPECT_EQ(visible(*document), before);
}

TEST_F(ZoomSteps, FitIsTheLargestFactorShowingTheWholePicture) {
    struct Case {
        Size picture, area;
    } cases[] = {
        {{601, 401}, {583, 385}}, {{3, 7777}, {400, 300}}, {{7777, 3}, {400, 300}}, {{999, 1001}, {1000, 1000}},
        {{17, 13}, {1023, 767}}, {{4000, 3000}, {263.5f, 171.9f}}, {{1, 1}, {300, 200}},
    };
    for (const Case& c : cases) {
        const double z = BitmapController::fitZoom(c.picture, c.area);
        // The view's size at that factor, as zooming makes it.
        const int w = int(z * c.picture.width + 0.5), h = int(z * c.picture.height + 0.5);
        EXPECT_LE(w, std::floor(c.area.width)) << c.picture.width << "x" << c.picture.height;
        EXPECT_LE(h, std::floor(c.area.height)) << c.picture.width << "x" << c.picture.height;
        // At the upper limit neither side need fill the area: 17 × 13 stops at 32 and is 544 × 416
        // in 1023 × 767.
        if (z < 32) {  // one side fills the area
            EXPECT_TRUE(w == std::floor(c.area.width) || h == std::floor(c.area.height)) << c.picture.width;
        }
    }
    EXPECT_EQ(BitmapController::fitZoom({1, 1}, {300, 200}), 32);
    // A picture without width has no ratio to work from and gets factor 1.
    EXPECT_EQ(BitmapController::fitZoom({0, 10}, {300, 200}), 1);

    // In a window: from any factor, the whole picture shows in the window as it is.
    std::shared_ptr<ImageFile> document = open(1201, 799);
    FakeWindow& window = windowOf(*document);
    for (double from : {4.0, 0.125, 1.0}) {
        document->zoomToFactor(from, false);
        document->zoomToFit();
        EXPECT_EQ(visible(*document), Rect(Point{}, document->view()->frame().size)) << from;
        // Read after the fit, because the zoom to the starting factor may have shrunk the window.
        const Size clip = window.viewport();
        EXPECT_TRUE(document->view()->frame().size.width == clip.width ||
                    document->view()->frame().size.height == clip.height) << from;
    }
}

TEST_F(ZoomSteps, ZoomingAroundAPointKeepsItUnderTheMouseAtEveryFactor) {
    // Set before opening, as the window is sized from it. Even at 0.125 the picture is 500 × 375,
    // larger than the window.
    FakeWindow::screen = {320, 240};  // a picture larger than the window at every factor
    std::shared_ptr<ImageFile> document = open(4000, 3000);
    const double factors[] = {0.125, 0.25, 0.37, 0.5, 1, 2, 3.3, 4};
    for (double from : factors) {
        for (double to : factors) {
            if (from == to) continue;
            for (Point offset : {Point{0.25f, 0.25f}, Point{0.5f, 0.5f}, Point{0.9f, 0.8f}}) {
                document->zoomToFactor(from, true, Point{2000, 1500});
                const Rect before = visible(*document);
                const Point mouse{before.x() + offset.x * before.width(), before.y() + offset.y * before.height()};
                document->zoomAround(to, mouse);
                ASSERT_EQ(document->zoom(), to);
                // The picture point under the mouse, on the screen: its distances from the
                // visible area's top-left corner.
                const Rect after = visible(*document);
                // Dividing by the old factor gives the picture point, and multiplying by the new
                // one gives its place in the zoomed view: 1000 at 0.5 is picture point 2000, which
                // lies at 4000 at factor 2.
                const double x = mouse.x / from * to, y = mouse.y / from * to;
                EXPECT_NEAR(x - after.x(), mouse.x - before.x(), 1) << from << " -> " << to;
                // Measured from the top edge, since y points up. One point of tolerance allows for
                // rounding.
                EXPECT_NEAR(after.maxY() - y, before.maxY() - mouse.y, 1) << from << " -> " << to;
            }
        }
    }
}
