/*
 * Checks the sizes, positions and chooser items that zooming gives a document, from the zoom it
 * opens at to the scrolling that centres a point. The expected numbers follow from FakeWindow's
 * measures: a frame is 17 points wider and 39 higher than the picture area it shows. On the 1120 ×
 * 832 screen a 3000 × 2000 picture opens at 0.25 in a 767 × 539 window, which leaves 750 × 500 for
 * the picture, and many of the tests start from there.
 */
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

// The picture point in the middle of the visible area.
Point middle(const ImageFile& document) {
    // The visible rectangle is in the zoomed view's points, so its centre is divided by the factor
    // to get a picture point that can be compared across zooms.
    const Rect v = document.view()->visibleRect();
    return {static_cast<float>(v.midX() / document.zoom()), static_cast<float>(v.midY() / document.zoom())};
}

std::vector<std::pair<int, std::string>> items(const Matrix& popup) {
    std::vector<std::pair<int, std::string>> all;
    for (int row = 0; row < popup.numberOfRows(); ++row)
        all.emplace_back(popup.cellAtRow(row, 0)->tag(), popup.cellAtRow(row, 0)->title());
    return all;
}

}  // namespace

using Zoom = DocumentTest;

TEST_F(Zoom, TheInitialZoomHalvesUntilTheWindowFitsTheScreen) {
    // A picture of 1100 × 800 needs a window of 1117 × 839. The width fits the screen but 839
    // exceeds 832, so the factor is halved once. For 100000 × 100 the ratio is about 89, and
    // halving stops at 0.125 although the window is still too wide.
    struct Case {
        int width, height;
        double zoom;
    } cases[] = {
        {4000, 3000, 0.25},   // r about 3.6, halved to 1.8 and then 0.9
        {600, 400, 1.0},
        {1100, 800, 0.5},     // a window a little larger than the screen
        {100000, 100, 0.125}, // more than eight screens wide still opens at 1/8
    };
    for (const Case& c : cases) {
        std::shared_ptr<ImageFile> document = open(c.width, c.height);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->zoom(), c.zoom) << c.width << "x" << c.height;
        EXPECT_EQ(document->autozoomFactor(), c.zoom);
    }
    // With the screen doubled each way, 4000 × 3000 needs about 1.8 screens instead of 3.6 and
    // takes one halving fewer.
    FakeWindow::screen = {2240, 1664};
    EXPECT_EQ(open(4000, 3000)->zoom(), 0.5);
}

TEST_F(Zoom, AFrameNearTheScreenSizeIsCutToSevenEighths) {
    std::shared_ptr<ImageFile> document = open(600, 400);
    // Each side is judged by itself. One that comes within 72 points of the screen's is cut to
    // seven eighths of it, 980 of 1120 or 728 of 832, and the other side is left as it is.
    struct Case {
        Size in, out;
    } cases[] = {
        {{620, 470}, {620, 470}},
        {{1100, 470}, {980, 470}},
        {{1047, 759}, {1047, 759}},  // 73 points short of the screen: left alone
        {{1048, 760}, {980, 728}},
        {{900, 2000}, {900, 728}},
    };
    for (const Case& c : cases) {
        Size size = c.in;
        document->correctFrameSize(&size);
        EXPECT_EQ(size, c.out) << c.in.width << "x" << c.in.height;
    }
}

TEST_F(Zoom, OpeningSizesTheWindowForTheZoomedPictureAndCentresIt) {
    std::shared_ptr<ImageFile> document = open(600, 400);
    FakeWindow& window = windowOf(*document);
    // 617 is 600 + 15 + 2, and 439 is 400 + 15 + 2 + 22. The largest size is the same, since the
    // whole picture already shows.
    EXPECT_EQ(window.frame().size, (Size{617, 439}));
    EXPECT_EQ(window.maxSize(), (Size{617, 439}));
    EXPECT_EQ(window.frame().origin, (Point{(1120 - 617) / 2.0f, (832 - 439) / 2.0f}));
    EXPECT_EQ(document->view()->frame().size, (Size{600, 400}));
    EXPECT_EQ(document->view()->bounds().size, (Size{600, 400}));
    EXPECT_EQ(window.title, "/pictures/a.tiff");
    EXPECT_TRUE(window.ordered);
    EXPECT_TRUE(window.live);
    EXPECT_FALSE(window.edited);
    EXPECT_FALSE(document->isRevertable());

    // A large picture: the window is cut to the screen, then shrunk to the zoomed picture.
    std::shared_ptr<ImageFile> large = open(3000, 2000);
    EXPECT_EQ(large->zoom(), 0.25);
    EXPECT_EQ(windowOf(*large).frame().size, (Size{767, 539}));
}

TEST_F(Zoom, ZoomingKeepsThePictureAtTheMiddleInTheMiddle) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    document->zoomToFactor(1, false);
    // Chosen far enough from the edges: at 0.5 this point lies at (500, 400), so the clip origin
    // is (125, 150) and is not held back by the document's corner.
    document->scrollToCenterAt(1000, 800);
    for (double factor : {2.0, 1.0, 0.5, 4.0}) {
        const Point before = middle(*document);
        document->zoomToFactor(factor, false);
        EXPECT_EQ(document->zoom(), factor);
        const Point after = middle(*document);
        // One point of the view is 1 / factor picture points, so the tolerance is a single view
        // point at each factor.
        EXPECT_NEAR(after.x, before.x, 1 / factor) << factor;
        EXPECT_NEAR(after.y, before.y, 1 / factor) << factor;
    }
}

TEST_F(Zoom, ZoomingOutShrinksTheWindowKeepingItsTopLeftAndZoomingInNeverGrowsIt) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    FakeWindow& window = windowOf(*document);
    document->zoomToFactor(1, false);
    const Rect atOne = window.frame();
    EXPECT_EQ(atOne.size, (Size{767, 539}));
    EXPECT_EQ(window.maxSize(), (Size{3017, 2039}));

    document->zoomToFactor(0.125, false);
    const Rect atEighth = window.frame();
    // At an eighth the picture is 375 × 250, smaller than the 750 × 500 area, so the window closes
    // in on it: 375 + 17 by 250 + 39.
    EXPECT_EQ(atEighth.size, (Size{392, 289}));
    EXPECT_EQ(atEighth.minX(), atOne.minX());
    // With y pointing up, minX and maxY together are the top-left corner.
    EXPECT_EQ(atEighth.maxY(), atOne.maxY());
    EXPECT_EQ(document->view()->frame().size, (Size{375, 250}));

    document->zoomToFactor(4, false);
    EXPECT_EQ(window.frame(), atEighth);
    EXPECT_EQ(window.maxSize(), (Size{12017, 8039}));
    // The user may then enlarge the window up to that, no further.
    EXPECT_EQ(document->windowWillResize(window, {20000, 50}), (Size{12017, 100}));
}

TEST_F(Zoom, ChoosingTheSameFactorDoesNothingButTheInitialZoomIsForced) {
    std::shared_ptr<ImageFile> document = open(600, 400);
    FakeWindow& window = windowOf(*document);
    // Each zoom carried out flushes the window once here, so the flush count tells whether
    // choosing an item did anything.
    EXPECT_EQ(window.flushes, 1);  // the forced initial zoom at 100 %
    Matrix& popup = *document->zoomPopup();
    ASSERT_TRUE(popup.selectCellWithTag(1000));
    popup.sendAction();
    EXPECT_EQ(window.flushes, 1);
    ASSERT_TRUE(popup.selectCellWithTag(2000));
    popup.sendAction();
    EXPECT_EQ(document->zoom(), 2.0);
    EXPECT_EQ(window.flushes, 2);
}

TEST_F(Zoom, AFactorWithoutAnItemGetsOneTemporaryItemInFrontOfTheNextLarger) {
    std::shared_ptr<ImageFile> document = open(600, 400);
    Matrix& popup = *document->zoomPopup();
    // Without this item 0.125 has no match in the chooser, which forces a temporary one.
    popup.removeRow(0);  // no 12% item
    document->zoomToFactor(0.125, false);
    const std::vector<std::pair<int, std::string>> withTwelve = {
        {-1, "12%"}, {250, "25%"}, {500, "50%"}, {1000, "100%"}, {2000, "200%"}, {4000, "400%"}};
    EXPECT_EQ(items(popup), withTwelve);
    EXPECT_EQ(popup.selectedCell()->title(), "12%");  // the chooser shows the factor in use

    document->zoomToFactor(1.0 / 3, false);  // replaces the temporary item
    // The old temporary item goes before the new one is placed. 33% then stands between 25% and
    // 50%, in row 1, and the count stays at 6.
    EXPECT_EQ(popup.cellAtRow(1, 0)->title(), "33%");
    EXPECT_EQ(popup.cellAtRow(1, 0)->tag(), -1);
    EXPECT_EQ(popup.numberOfRows(), 6);
    EXPECT_EQ(popup.selectedRow(), 1);

    // The temporary item stands for the factor in use: choosing it does nothing.
    popup.selectCellAtRow(1, 0);
    popup.sendAction();
    EXPECT_EQ(document->zoom(), 1.0 / 3);

    document->zoomToFactor(0.5, false);
    // A factor with an item of its own removes the temporary one and selects the regular item.
    EXPECT_EQ(popup.numberOfRows(), 5);
    EXPECT_EQ(popup.selectedCell()->tag(), 500);

    document->zoomToFactor(8, false);  // no larger item: none inserted
    EXPECT_EQ(popup.numberOfRows(), 5);
}

TEST_F(Zoom, ZoomingToASelectionFillsTheVisibleAreaUpTo3200Percent) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    document->zoomToFactor(1, false);
    const Rect v = visible(*document);
    // Half the visible width and height can be enlarged twice before filling the area, whatever
    // the offset of 10.
    document->zoomToSelection(Rect(v.x() + 10, v.y() + 10, v.width() / 2, v.height() / 2));
    EXPECT_EQ(document->zoom(), 2.0);
    // Filling the area with a single point would take a factor in the hundreds, so the limit of 32
    // applies.
    document->zoomToSelection(Rect(100, 100, 1, 1));
    EXPECT_EQ(document->zoom(), 32.0);
}

TEST_F(Zoom, CentringNearTheLowerLeftCornerScrollsToTheOrigin) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    document->zoomToFactor(1, false);
    document->scrollToCenterAt(2000, 1500);
    // Half the 750 × 500 visible area is taken from the centre: 2000 - 375 and 1500 - 250. For
    // (20, 30) below, both differences are negative and the origin is held at 0.
    EXPECT_EQ(visible(*document).origin, (Point{1625, 1250}));
    document->scrollToCenterAt(20, 30);
    EXPECT_EQ(visible(*document).origin, (Point{0, 0}));
}

TEST_F(Zoom, EveryCentringPostsDocScrolledWithTheWindow) {
    std::shared_ptr<ImageFile> document = open(3000, 2000);
    int posts = 0;
    const void* object = nullptr;
    NotificationCenter::defaultCenter().addObserver(this, "DocScrolled", nullptr,
                                                    [&](const Notification& n) {
                                                        ++posts;
                                                        object = n.object;
                                                    });
    document->scrollToCenterAt(500, 500);
    // Removed before the checks, because the observer refers to the local variables of this test.
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(posts, 1);
    // The notification's object is an untyped pointer. FakeWindow has several base classes, whose
    // addresses can differ within one object, so the window is converted to BitmapWindow before
    // comparing.
    EXPECT_EQ(object, static_cast<BitmapWindow*>(document->window()));
}
