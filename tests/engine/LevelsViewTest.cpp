/*
 * Checks the view that shows a histogram above a strip with five draggable marks. Marks set by
 * index are stored as given, adjustMarkPoints restores their order and spacing, and mouse events
 * move one mark under the same limits and tell the delegate. The histogram is turned into a raster
 * that tests compare pixel by pixel with a map built by addBar. Drawing is checked through
 * recorded operations, with positions shifted by the margins that centre the 256 x 110 design area
 * in the frame.
 */
#include "engine/LevelsView.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/view/RecordingGraphics.h"

namespace {

using Marks = std::array<double, 5>;
using Pixel = std::array<int, 4>;

Marks marksOf(const LevelsView& view) {
    Marks marks;
    for (int i = 0; i < 5; ++i) marks[i] = view.markPoint(i);
    return marks;
}

// Sets the values as they are, without ordering or spacing them, so a test can start from marks
// that break the rules.
void setMarks(LevelsView& view, const Marks& marks) {
    for (int i = 0; i < 5; ++i) view.setMarkPoint(i, marks[i]);
}

testing::AssertionResult marksNear(const Marks& actual, const Marks& expected) {
    for (int i = 0; i < 5; ++i)
        if (!(std::fabs(actual[i] - expected[i]) < 1e-9))
            return testing::AssertionFailure() << "mark " << i << " is " << actual[i] << ", not "
                                               << expected[i];
    return testing::AssertionSuccess();
}

struct CountingDelegate : LevelsViewDelegate {
    int calls = 0;
    const LevelsView* sender = nullptr;
    void levelValuesUpdated(const LevelsView* from) override {
        ++calls;
        sender = from;
    }
};

struct MouseStep {
    Event::Type type;
    float x, y;  // in the design area
};

// The bytes are widened to int so that a failure message prints numbers and not characters.
Pixel pixelOf(const Raster& raster, int x, int y) {
    const uint8_t* p = raster.pixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Every pixel of the diagram compared with the expected ones; all others must be transparent.
testing::AssertionResult diagramIs(const Raster& diagram, const std::map<std::pair<int, int>, Pixel>& expected) {
    // The width is 256 bins and one more column for the last bin's shadow. The height is 95 rows
    // of bar and one more, because shadows lie one row lower.
    if (diagram.width != 257 || diagram.height != 96)
        return testing::AssertionFailure() << "size " << diagram.width << " x " << diagram.height;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 257; ++x) {
            const auto found = expected.find({x, y});
            const Pixel want = found == expected.end() ? Pixel{0, 0, 0, 0} : found->second;
            const Pixel got = pixelOf(diagram, x, y);
            if (got != want)
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got[0]
                                                   << " " << got[1] << " " << got[2] << " " << got[3];
        }
    return testing::AssertionSuccess();
}

// The colour grows lighter with the bin: bin 128 is 223, 159, 16 and bin 255 is 254, 222, 31.
Pixel barColour(int bin) { return {191 + bin / 4, 95 + bin / 2, bin / 8, 255}; }
const Pixel shadow = {0, 0, 0, 127};

// A bar of bin i with the given number of bar pixels (k = 1 … pixels), bins in order.
void addBar(std::map<std::pair<int, int>, Pixel>& image, int bin, int pixels) {
    // Bars grow upwards from row 94, with k = 1 at the bottom, and each pixel's shadow lies one
    // column right and one row down. A later bin overwrites the shadow of the bin before it, so
    // calls must go from low bins to high.
    for (int k = 1; k <= pixels; ++k) {
        image[{bin, 95 - k}] = barColour(bin);
        image[{bin + 1, 96 - k}] = shadow;
    }
}

}  // namespace

TEST(LevelsView, StartsWithDefaultMarksAndAnEmptyHistogram) {
    LevelsView view(Rect(0, 0, 256, 110));
    EXPECT_TRUE(marksNear(marksOf(view), {0, 0.25, 0.5, 0.75, 1}));
    EXPECT_TRUE(diagramIs(view.diagram(), {}));
    EXPECT_FALSE(view.acceptsFirstResponder());
    EXPECT_TRUE(view.acceptsFirstMouse(nullptr));
}

// Reading and writing both hold the index to 0 to 4, so 7 and 9 mean the last mark and negative
// ones the first.
TEST(LevelsView, MarkIndexesAreLimitedToTheFiveMarks) {
    LevelsView view;
    view.setMarkPoint(7, 0.3);
    view.setMarkPoint(-2, 0.1);
    EXPECT_TRUE(marksNear(marksOf(view), {0.1, 0.25, 0.5, 0.75, 0.3}));
    EXPECT_EQ(view.markPoint(9), 0.3);
    EXPECT_EQ(view.markPoint(-1), 0.1);
    view.resetMarkPoints();
    EXPECT_TRUE(marksNear(marksOf(view), {0, 0.25, 0.5, 0.75, 1}));
}

TEST(LevelsView, AdjustMarkPointsRestoresSpanAndSpacing) {
    struct Case { Marks before, after; };
    // The ends are settled first, at least 0.08 apart, then the midtone, then the quarter marks.
    // In the last case the midtone goes from 0.01 to 0.04, the lower quarter mark to 0.04 - 0.02 =
    // 0.02 and the upper one to 0.1 - 0.02 = 0.08.
    const Case cases[] = {
        {{0, 0.25, 0.5, 0.75, 1}, {0, 0.25, 0.5, 0.75, 1}},
        {{0.5, 0.5, 0.5, 0.5, 0.5}, {0.46, 0.48, 0.5, 0.52, 0.54}},
        // Span widened to 0.945 … 1.025, then pushed back under 1.
        {{0.98, 0.2, 0.5, 0.7, 0.99}, {0.92, 0.94, 0.96, 0.98, 1.0}},
        // Black above white: a span of 0.08 round their midpoint.
        {{0.7, 0.25, 0.5, 0.75, 0.3}, {0.46, 0.48, 0.5, 0.52, 0.54}},
        // A narrow span below 0 starts at 0.
        {{0.01, 0.25, 0.5, 0.75, 0.02}, {0, 0.02, 0.04, 0.06, 0.08}},
        // Wide spans keep their ends, even outside 0 … 1.
        {{-0.2, 0.25, 0.5, 0.75, 1.5}, {-0.2, 0.25, 0.5, 0.75, 1.5}},
        {{0.2, 0.35, 0.5, 0.65, 0.8}, {0.2, 0.35, 0.5, 0.65, 0.8}},
        // Inner marks out of order: the midtone stays, the quarter mark goes under it.
        {{0, 0.9, 0.1, 0.5, 1}, {0, 0.08, 0.1, 0.5, 1}},
        // The midtone is kept 0.04 from the ends, the quarter marks 0.02 from their neighbours.
        {{0, 0.5, 0.01, 0.2, 0.1}, {0, 0.02, 0.04, 0.08, 0.1}},
    };
    LevelsView view;
    CountingDelegate delegate;
    view.setDelegate(&delegate);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before[0] << " " << c.before[1] << " " << c.before[2]
                                        << " " << c.before[3] << " " << c.before[4]);
        setMarks(view, c.before);
        view.adjustMarkPoints();
        EXPECT_TRUE(marksNear(marksOf(view), c.after));
    }
    // Neither setting marks nor adjusting them calls the delegate, so code that does so has to
    // refresh what depends on them.
    EXPECT_EQ(delegate.calls, 0);
}

// A press inside the strip, y from 0 to 14, picks the nearest mark and moves it. Drags move that
// same mark even when the pointer leaves the strip, and the release moves nothing, so updates
// counts presses and drags that had a mark.
TEST(LevelsView, PressDragAndReleaseMoveOneMarkByItsRule) {
    struct Case {
        const char* what;
        Marks start;
        std::vector<MouseStep> events;
        Marks after;
        int updates;
    };
    const Marks defaults = {0, 0.25, 0.5, 0.75, 1};
    // A pointer position becomes a mark by dividing by 255, while marks are drawn and picked at
    // 256 times their value. That puts the first two inner marks at 64 and 128, and a press at 96
    // is exactly halfway.
    const double q = 1 / 255.0;
    // With white at 0.8 the midtone stops at 0.76. The upper quarter mark keeps its share of the
    // way to white, 0.25 / 0.3, and so ends at 0.76 + 0.04 * 0.25 / 0.3, about 0.793.
    const Case cases[] = {
        {"a click moves the nearest mark to it", defaults,
         {{Event::LeftMouseDown, 64, 5}, {Event::LeftMouseUp, 64, 5}},
         {0, 64 * q, 0.5, 0.75, 1}, 1},
        {"halfway between two marks the lower one is taken", defaults,
         {{Event::LeftMouseDown, 96, 7}, {Event::LeftMouseUp, 96, 7}},
         {0, 96 * q, 0.5, 0.75, 1}, 1},
        {"the strip's edges still count", defaults,
         {{Event::LeftMouseDown, 200, 14}, {Event::LeftMouseUp, 200, 14}, {Event::LeftMouseDown, 60, 0},
          {Event::LeftMouseUp, 60, 0}},
         {0, 60 * q, 0.5, 200 * q, 1}, 2},
        {"a press above the strip does nothing, nor do its drags", defaults,
         {{Event::LeftMouseDown, 64, 14.5f}, {Event::LeftMouseDragged, 10, 5}, {Event::LeftMouseUp, 10, 5},
          {Event::LeftMouseDown, 64, -1}, {Event::LeftMouseDragged, 10, 5}},
         defaults, 0},
        {"the black point stops 0.08 below white and carries the inner marks", defaults,
         {{Event::LeftMouseDown, 3, 5}, {Event::LeftMouseDragged, 100, 5}, {Event::LeftMouseDragged, 400, 5},
          {Event::LeftMouseUp, 10, 5}},
         {0.92, 0.94, 0.96, 0.98, 1}, 3},
        {"the white point stops 0.08 above black", defaults,
         {{Event::LeftMouseDown, 250, 5}, {Event::LeftMouseDragged, -30, 60}, {Event::LeftMouseUp, 200, 5}},
         {0, 0.02, 0.04, 0.06, 0.08}, 2},
        {"the midtone rescales both quarter marks", defaults,
         {{Event::LeftMouseDown, 128, 5}, {Event::LeftMouseDragged, 102, 5}, {Event::LeftMouseUp, 0, 5}},
         {0, 0.25 * 102 * q / 0.5, 102 * q, 102 * q + 0.25 * (1 - 102 * q) / 0.5, 1}, 2},
        {"the midtone keeps 0.04 from the white point", {0, 0.25, 0.5, 0.75, 0.8},
         {{Event::LeftMouseDown, 128, 5}, {Event::LeftMouseDragged, 255, 5}},
         {0, 0.38, 0.76, 0.76 + 0.04 * 0.25 / 0.3, 0.8}, 2},
        {"a quarter mark moves alone and keeps 0.02 from its neighbours", defaults,
         {{Event::LeftMouseDown, 190, 5}, {Event::LeftMouseDragged, 255, 5}, {Event::LeftMouseDragged, 20, 5},
          {Event::LeftMouseUp, 255, 5}},
         {0, 0.25, 0.5, 0.52, 1}, 3},
        {"the mark is picked once per press, by its drawn position", {0, 0.25, 0.5, 0.75, 1},
         {{Event::LeftMouseDown, 60, 5}, {Event::LeftMouseDragged, 140, 5}, {Event::LeftMouseUp, 140, 5}},
         {0, 0.48, 0.5, 0.75, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At this size and origin there are no margins, so the steps' design coordinates can be
        // used as window coordinates.
        LevelsView view(Rect(0, 0, 256, 110));
        CountingDelegate delegate;
        view.setDelegate(&delegate);
        setMarks(view, c.start);
        for (const MouseStep& step : c.events) {
            Event event;
            event.type = step.type;
            event.locationInWindow = {step.x, step.y};
            if (step.type == Event::LeftMouseDown) view.mouseDown(event);
            else if (step.type == Event::LeftMouseDragged) view.mouseDragged(event);
            else view.mouseUp(event);
        }
        EXPECT_TRUE(marksNear(marksOf(view), c.after));
        EXPECT_EQ(delegate.calls, c.updates);
        EXPECT_EQ(delegate.sender, c.updates ? &view : nullptr);
    }
}

// Half of the surplus goes on each side: 264 - 256 leaves 4 and 114 - 110 leaves 2, which become
// the negative bounds origin. A new frame works it out again.
TEST(LevelsView, CentresTheDesignAreaInItsFrame) {
    LevelsView view(Rect(10, 20, 264, 114));
    EXPECT_EQ(view.bounds(), Rect(-4, -2, 264, 114));
    view.setFrame(Rect(0, 0, 300, 200));
    EXPECT_EQ(view.bounds(), Rect(-22, -45, 300, 200));

    // Window coordinates reach the strip through the centred bounds.
    view.setFrame(Rect(10, 20, 264, 114));
    Event press;
    // The sum is frame origin, margin and design position, so the press lands on design point
    // (192, 7), where the fourth mark is drawn.
    press.locationInWindow = {10 + 4 + 192, 20 + 2 + 7};
    view.mouseDown(press);
    EXPECT_DOUBLE_EQ(view.markPoint(3), 192 / 255.0);
}

TEST(LevelsView, DrawsTheDiagramAndOneIconPerMark) {
    const Raster& icon = LevelsView::markIcon();
    ASSERT_GT(icon.width, 0) << "the Mark resource did not load";
    LevelsView view(Rect(0, 0, 264, 114));  // bounds origin (-4, -2)
    view.setMarkPoint(1, 0.3);              // 76.8 → column 77
    view.setMarkPoint(4, 1.5);              // off the design area, still drawn
    RecordingGraphics graphics;
    view.drawInContext(graphics, Rect(0, 0, 264, 114));

    const auto& ops = graphics.operations();
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, RecordingGraphics::Operation::Composite);
    EXPECT_EQ(ops[0].raster, &view.diagram());
    // The margins of 4 and 2 turn design point (0, 14), just above the mark strip, into (4, 16).
    EXPECT_EQ(ops[0].point, (Point{4, 16}));
    // An icon is centred on its mark's column: one 9 pixels wide would start 4 columns to the
    // left.
    const float half = (icon.width - 1) / 2.0f;
    const float columns[5] = {0, 77, 128, 192, 384};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i + 1].raster, &icon);
        EXPECT_EQ(ops[i + 1].point, (Point{std::floor(columns[i] - half) + 4, 3}));
    }
}

TEST(LevelsView, DiagramBarsShadowsAndTheCutAtTheTop) {
    LevelsView::Histogram counts{};
    // The counts add up to 12287, so the scale is 1: a count is its bar's height.
    counts[5] = 12281;  // far too tall: cut at 95 pixels
    counts[10] = 3;     // two pixels (k = 1, 2 below 3)
    counts[11] = 2;     // one pixel, which covers the shadow of bin 10 beside it
    counts[20] = 1;     // height 1 draws nothing
    std::map<std::pair<int, int>, Pixel> expected;
    addBar(expected, 5, 95);
    addBar(expected, 10, 2);
    addBar(expected, 11, 1);
    // These two check the expected map itself. Bin 11's one bar pixel covers the upper shadow
    // pixel of bin 10 in row 94, while the lower one in row 95 stays visible.
    EXPECT_EQ(expected[std::make_pair(11, 94)], barColour(11));
    EXPECT_EQ(expected[std::make_pair(11, 95)], shadow);
    EXPECT_TRUE(diagramIs(LevelsView::imageForHistogram(counts), expected));
}

TEST(LevelsView, DiagramOfOneBinAndOfDegenerateCounts) {
    LevelsView::Histogram counts{};
    counts[128] = 3000;
    std::map<std::pair<int, int>, Pixel> one;
    addBar(one, 128, 95);
    EXPECT_TRUE(diagramIs(LevelsView::imageForHistogram(counts), one));

    // The last bin's shadow falls into the extra column 256.
    counts = {};
    counts[255] = 12287;
    std::map<std::pair<int, int>, Pixel> last;
    addBar(last, 255, 95);
    EXPECT_TRUE(diagramIs(LevelsView::imageForHistogram(counts), last));

    // Counts summing to -1 make the scale infinite; nothing sensible to draw, nothing fails.
    counts = {};
    // A negative count is accepted as input, and the result must be an empty diagram of the usual
    // size.
    counts[0] = -1;
    EXPECT_TRUE(diagramIs(LevelsView::imageForHistogram(counts), {}));

    LevelsView view;
    counts = {};
    counts[128] = 3000;
    // Setting the counts also rebuilds the diagram, and the reset clears both, so the two stay in
    // step.
    view.setHistogram(counts);
    EXPECT_EQ(view.histogram()[128], 3000);
    EXPECT_TRUE(diagramIs(view.diagram(), one));
    view.resetHistogram();
    EXPECT_EQ(view.histogram()[128], 0);
    EXPECT_TRUE(diagramIs(view.diagram(), {}));
}
