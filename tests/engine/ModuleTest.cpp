/*
 * Checks the base tool's preview, commit, activation, divider and labels without a window. The
 * tests lean on the base effect being an inversion, v to 255 − v, so a flat picture of 100 turns
 * into 155 wherever it was processed and the split can be read off the samples. Most tests go
 * through one fixture, which joins a context, a hook-counting tool and a shared picture, sets
 * divider, size and frame, draws, and hands back the tool's destination store. Others compare
 * store pointers, hook counts or allocation counts to tell reuse from rebuilding.
 */
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "AllocationCount.h"

namespace {

// A store whose every sample is the given value.
std::shared_ptr<CompactBitmap> flat(int w, int h, uint8_t value) {
    // Rows can be longer than 3 · w bytes, so each is filled separately by its stride and the
    // padding is left as it was made.
    auto store = CompactBitmap::initWithPixelSize(w, h);
    for (int y = 0; y < h; ++y)
        std::fill_n(store->bitmapData() + y * store->bytesPerRow(), 3 * w, value);
    return store;
}

// Points at the first of the pixel's three samples. Nothing checks x and y, and the pointer is
// good only while the store lives.
const uint8_t* pixel(const CompactBitmap& store, int x, int y) {
    return store.bitmapData() + y * store.bytesPerRow() + 3 * x;
}

// The base tool with its hooks counted.
class CountingModule : public Module {
public:
    int bitmapChanges = 0, sourceChanges = 0, resets = 0;
    // Each hook counts first and then calls the base version, so the tool under test still behaves
    // as the plain one.
    void currentBitmapChanged(const void* sender) override { ++bitmapChanges, Module::currentBitmapChanged(sender); }
    void sourceChanged(const void* sender) override { ++sourceChanges, Module::sourceChanged(sender); }
    void resetInspector() override { ++resets, Module::resetInspector(); }
};

// Shows the whole of a picture at 1:1 through a module, as a document window does.
struct Preview {
    HeadlessContext context;
    CountingModule module;
    std::shared_ptr<CompactBitmap> picture;

    // The tool is never handed the context. The setCurrentBitmap call already counts as one
    // bitmapChange, which the tests below include in their totals.
    Preview(int w, int h, uint8_t value = 100) : picture(flat(w, h, value)) {
        context.setBitmap(picture);
        context.setShowsDivider(false);
        context.setShowsLabels(false);
        module.setCurrentBitmap(picture);
    }
    // The normal (a, b) and distance d give the line, and the side where a·x + b·y exceeds d is
    // processed: (1, 0, 1e9) leaves all original, (1, 0, −1e9) processes all. The result refers to
    // the module's own store, so it must not be used after the stores are cut again or dropped.
    const CompactBitmap& draw(double a, double b, double d) {
        context.setDivider(a, b, d);
        module.setPixelsWide(picture->pixelsWide());
        module.setPixelsHigh(picture->pixelsHigh());
        module.setFrame(picture->frame());
        module.drawAt(Point{0, 0});
        return *module.destination();
    }
};

// Which columns of each row were processed (inverted from 100 to 155).
std::vector<int> processedColumnsPerRow(const CompactBitmap& store, int& firstProcessed) {
    // Works only for pictures filled with 100, since it looks for 155. firstProcessed is taken
    // from row 0 alone and stays −1 if nothing there was processed.
    std::vector<int> counts;
    firstProcessed = -1;
    for (int y = 0; y < store.pixelsHigh(); ++y) {
        int n = 0;
        for (int x = 0; x < store.pixelsWide(); ++x) {
            if (pixel(store, x, y)[0] == 155) {
                if (n == 0 && y == 0) firstProcessed = x;
                ++n;
            }
        }
        counts.push_back(n);
    }
    return counts;
}

}  // namespace

TEST(ModuleSplit, DividerChoosesTheProcessedSide) {
    struct Case { double a, b, d; int processedPerRow; int firstProcessed; };
    const Case cases[] = {
        {1, 0, 100.3, 100, 100},   // right half processed
        {-1, 0, -100.3, 100, 0},   // the other orientation: left half processed
        {1, 0, 500, 0, -1},        // beyond the right edge: all original
        {-1, 0, -500, 200, 0},     // beyond the right edge, other way: all processed
        {2, 0, 200.6, 100, 100},   // an unnormalised normal gives the same line
    };
    for (const Case& c : cases) {
        // The picture is 200 wide, so a line at 100.3 leaves columns 0 to 99 on one side and 100
        // to 199 on the other.
        Preview preview(200, 3);
        int first;
        std::vector<int> counts = processedColumnsPerRow(preview.draw(c.a, c.b, c.d), first);
        for (int n : counts) EXPECT_EQ(n, c.processedPerRow) << c.a << "," << c.b << "," << c.d;
        EXPECT_EQ(first, c.firstProcessed) << c.a << "," << c.b << "," << c.d;
    }
}

TEST(ModuleSplit, HorizontalDividerSplitsWholeRows) {
    Preview preview(20, 100);
    const CompactBitmap& out = preview.draw(0, 1, 50);
    for (int y = 0; y < 100; ++y) {
        int processed = 0;
        for (int x = 0; x < 20; ++x) processed += pixel(out, x, y)[0] == 155;
        EXPECT_EQ(processed, y < 50 ? 0 : 20) << "row " << y;
    }
}

TEST(ModuleSplit, PaddingStaysZero) {
    Preview preview(3, 4);  // 9 bytes of pixels, 16 per row
    // Every pixel is processed here. Inverting a zero padding byte would give 255, so a loop
    // running over the full stride would show up.
    const CompactBitmap& out = preview.draw(-1, 0, -1e9);
    for (int y = 0; y < 4; ++y)
        for (int i = 9; i < out.bytesPerRow(); ++i) EXPECT_EQ(out.bitmapData()[y * out.bytesPerRow() + i], 0);
}

TEST(ModuleStores, RecutOnlyOnResizeRefillOnlyOnMove) {
    Preview preview(40, 30);
    preview.draw(1, 0, 20);
    // Holding this pointer keeps the first store alive, so a store cut later cannot land on the
    // same address and make the EXPECT_NE below fail by chance.
    auto firstSource = preview.module.source();
    EXPECT_EQ(preview.module.sourceChanges, 1);

    preview.draw(1, 0, 25);  // same size, same frame: neither
    EXPECT_EQ(preview.module.source(), firstSource);
    EXPECT_EQ(preview.module.sourceChanges, 1);

    preview.module.setFrame(Rect(5, 0, 40, 30));  // moved: refilled in place
    preview.module.drawAt(Point{0, 0});
    EXPECT_EQ(preview.module.source(), firstSource);
    EXPECT_EQ(preview.module.sourceChanges, 2);

    // Only the pixel width changes; the frame stays at the moved position, so the third refill
    // comes from the new size alone.
    preview.module.setPixelsWide(20);  // resized: cut again
    preview.module.drawAt(Point{0, 0});
    EXPECT_NE(preview.module.source(), firstSource);
    EXPECT_EQ(preview.module.source()->pixelsWide(), 20);
    EXPECT_EQ(preview.module.sourceChanges, 3);
}

TEST(ModuleStores, TheNextToolPreviewsInTheStoresTheToolBeforeItGaveUpWhileAPictureIsShown) {
    Preview first(40, 30);
    first.draw(1, 0, -1e9);
    // Raw pointers, because a shared_ptr here would count as another holder and the source would
    // no longer be given up. Only the destination is held on purpose, so the next tool must reuse
    // one store and replace the other.
    const CompactBitmap* given[] = {first.module.source().get(), first.module.destination().get()};
    std::shared_ptr<CompactBitmap> kept = first.module.destination();  // still held: not given up
    first.module.moduleWillDeactivate();

    // This tool sets no divider itself. The line at −1e9 set through the first preview's context
    // still applies, which is why the far corner pixel is expected to be processed.
    CountingModule next;
    next.setCurrentBitmap(first.picture);
    next.setPixelsWide(40);
    next.setPixelsHigh(30);
    next.setFrame(first.picture->frame());
    next.drawAt(Point{0, 0});
    EXPECT_EQ(next.source().get(), given[0]);
    EXPECT_NE(next.destination().get(), given[1]);
    EXPECT_EQ(pixel(*next.destination(), 39, 29)[0], 155);  // the whole view processed
    EXPECT_EQ(pixel(*next.source(), 0, 0)[0], 100);
    EXPECT_EQ(next.destination()->frame(), first.picture->frame());

    // A weak pointer does not keep the store alive, so expired() tells whether anyone else still
    // holds it after the tool is deactivated.
    std::weak_ptr<CompactBitmap> source = next.source();
    next.moduleWillDeactivate();
    EXPECT_FALSE(source.expired());  // kept for the next tool
    next.setCurrentBitmap(nullptr);  // no picture: nothing kept
    EXPECT_TRUE(source.expired());
}

TEST(ModuleStores, SettingTheSamePictureDropsTheStoresOnly) {
    Preview preview(10, 10);
    EXPECT_EQ(preview.module.bitmapChanges, 1);
    preview.draw(1, 0, 5);
    ASSERT_TRUE(preview.module.source());
    // The same pointer again must not fire currentBitmapChanged, so the count stays at the 1 from
    // the constructor, yet both stores go and the next draw has to fill new ones.
    preview.module.setCurrentBitmap(preview.picture);
    EXPECT_EQ(preview.module.bitmapChanges, 1);
    EXPECT_FALSE(preview.module.source());
    EXPECT_FALSE(preview.module.destination());
}

TEST(ModuleStores, NoPictureDrawsNothing) {
    HeadlessContext context;
    Module module;
    // A size is set but no picture, so both drawing and committing have to return early without
    // making a store or marking the context edited.
    module.setPixelsWide(100);
    module.setPixelsHigh(100);
    module.drawAt(Point{0, 0});
    EXPECT_FALSE(module.destination());
    module.commit(nullptr);
    EXPECT_FALSE(context.isEdited());
}

TEST(ModuleCommit, InvertsTheWholePictureAndResets) {
    Preview preview(7, 5, 30);
    preview.draw(1, 0, 1e9);  // everything original in the preview
    // Commit ignores the divider: the preview showed only original pixels, yet every sample of the
    // shared picture is inverted in place, 255 − 30 = 225.
    preview.module.commit(nullptr);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(pixel(*preview.picture, x, y)[c], 225);
    EXPECT_TRUE(preview.context.isEdited());
    EXPECT_FALSE(preview.module.source());
    // One change from the constructor and one from the commit.
    EXPECT_EQ(preview.module.bitmapChanges, 2);
    EXPECT_EQ(preview.module.resets, 1);
    EXPECT_EQ(preview.module.pixelsWide(), 7);  // the preview's own settings come back
}

TEST(ModuleActivation, FollowsContextSwitchWhileActive) {
    HeadlessContext context;
    CountingModule module;
    auto picture = flat(4, 4, 0);
    context.setBitmap(picture);
    // Activation makes the tool fetch the context's picture and start observing ContextSwitch.
    module.inspectorDidChangeTo(nullptr, nullptr);
    EXPECT_EQ(module.currentBitmap(), picture);

    auto other = flat(2, 2, 0);
    context.setBitmap(other);
    // Read after setBitmap, so that only redraws caused by the notification are counted. Delivery
    // must be synchronous, as the results are checked right after posting.
    const int redraws = context.redrawCount();
    NotificationCenter::defaultCenter().postNotification("ContextSwitch", nullptr);
    EXPECT_EQ(module.currentBitmap(), other);
    EXPECT_EQ(context.redrawCount(), redraws + 1);

    // Ending must both release the picture and stop observing; the second post would otherwise
    // bring the picture back.
    module.inspectorWillEnd(nullptr, nullptr);
    EXPECT_FALSE(module.currentBitmap());
    context.setBitmap(picture);
    NotificationCenter::defaultCenter().postNotification("ContextSwitch", nullptr);
    EXPECT_FALSE(module.currentBitmap());  // no longer observing
}

TEST(ModuleDivider, LineAndShadowValues) {
    Preview preview(30, 4, 100);
    preview.context.setShowsDivider(true);
    const CompactBitmap& out = preview.draw(1, 0, 1e9);  // all original: only the line changes it
    // Draws straight into the destination that out refers to, so the line at x = 10 appears
    // without another draw. At x = 12 the full shadow leaves 100 · 0.4 = 40, at 13 it is already
    // weaker, and the left side gets none.
    preview.module.insertDivider(1, 0, 10);
    struct Case { int x; int value; };
    // On the line white; 1.5·√2 to the right the 60 % shadow; beyond both, untouched.
    const Case cases[] = {{10, 255}, {12, 40}, {13, 48}, {14, 100}, {7, 100}, {0, 100}, {29, 100}};
    for (int y = 0; y < 4; ++y)
        for (const Case& c : cases)
            for (int s = 0; s < 3; ++s) EXPECT_EQ(pixel(out, c.x, y)[s], c.value) << "x " << c.x;
}

TEST(ModuleDivider, SwitchedOffDrawsNoLine) {
    Preview preview(30, 4, 100);
    const CompactBitmap& out = preview.draw(1, 0, 1e9);
    // The fixture switched the divider off, and insertDivider has to respect that even when called
    // directly.
    preview.module.insertDivider(1, 0, 10);
    EXPECT_EQ(pixel(out, 10, 0)[0], 100);
}

TEST(ModuleLabels, VerticalDividerPutsOriginalLeftAndCurrentRight) {
    const auto& original = Module::originalLabel();
    const auto& current = Module::currentLabel();
    ASSERT_TRUE(original && current);
    const int w = 400, h = 120;
    Preview preview(w, h, 255);  // white picture: the label pixels show as they are blended
    // Process nothing so that only the labels change the picture: the divider far away.
    const CompactBitmap& out = preview.draw(1, 0, 1e9);
    // Switched on only after the draw, so the draw adds no labels and the ones found come from the
    // next call.
    preview.context.setShowsLabels(true);
    preview.module.insertLabels(1, 0, w / 2.0);

    // Bounding box of the non-white pixels in columns x0 up to but excluding x1. With none it
    // returns minX = w and maxX = −1, which fails the checks below.
    auto changedBox = [&](int x0, int x1) {
        int minX = w, maxX = -1, minY = h, maxY = -1;
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixel(out, x, y)[2] != 255 || pixel(out, x, y)[0] != 255) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        return std::array<int, 4>{minX, maxX, minY, maxY};
    };
    auto left = changedBox(0, w / 2), right = changedBox(w / 2, w);
    // Columns 0 to 9 stay free left of Original. Current ends at column 388, leaving 11 free
    // columns, and both labels end at row 108, leaving 11 free rows.
    EXPECT_EQ(left[0], 10);
    EXPECT_EQ(left[1], 10 + original->pixelsWide() - 1);
    EXPECT_EQ(left[3], h - 12);
    EXPECT_EQ(right[1], w - 12);
    EXPECT_EQ(right[0], w - 11 - current->pixelsWide());
    EXPECT_EQ(right[3], h - 12);
}

TEST(ModuleLabels, BlendsTheBlueBackgroundAndCopiesTheRest) {
    const auto& original = Module::originalLabel();
    ASSERT_TRUE(original);
    Preview preview(200, 100, 200);
    const CompactBitmap& out = preview.draw(1, 0, 1e9);
    preview.module.insertLabel(1, 0, 1e9, 6);  // top-left: Original at (10, 10)
    int blended = 0, copied = 0;
    for (int ly = 0; ly < original->pixelsHigh(); ++ly)
        for (int lx = 0; lx < original->pixelsWide(); ++lx) {
            const uint8_t* l = pixel(*original, lx, ly);
            // Reads without clipping, so the label must fit within the 190 × 90 pixels right of
            // and below (10, 10).
            const uint8_t* d = pixel(out, 10 + lx, 10 + ly);
            // A label pixel counts as background when blue exceeds both red and green. It is
            // averaged with the picture, rounded down: a label sample of 101 over 200 gives 150.
            if (l[0] < l[2] && l[1] < l[2]) {
                ++blended;
                for (int c = 0; c < 3; ++c) ASSERT_EQ(d[c], (200 + l[c]) / 2);
            } else {
                ++copied;
                for (int c = 0; c < 3; ++c) ASSERT_EQ(d[c], l[c]);
            }
        }
    // Without both counts above zero, one of the branches would have passed untested.
    EXPECT_GT(blended, 0);
    EXPECT_GT(copied, 0);
}

TEST(ModuleLabels, LabelLargerThanThePreviewIsClipped) {
    // Sizes around and below the label's; the sanitizers catch any access outside the stores.
    for (int size : {1, 2, 5, 11, 12, 30}) {
        Preview preview(size, size, 50);
        preview.context.setShowsLabels(true);
        preview.context.setShowsDivider(true);
        preview.draw(1, 0, size / 2.0);
        // An oblique line outside the picture, with a normal that is not of unit length; labels
        // and divider must still be clipped to the store.
        preview.draw(0.3, 0.7, -5);
        SUCCEED();
    }
}

TEST(ModuleStores, RedrawingTheSameViewAllocatesNothing) {
    Preview preview(300, 200);
    preview.context.setShowsDivider(true);
    preview.context.setShowsLabels(true);
    const long beforeFirst = allocationCount();
    preview.draw(0.6, 0.8, 120);  // the stores are made here
    ASSERT_GT(allocationCount(), beforeFirst);  // the counter sees them
    const long before = allocationCount();
    // Calls drawAt alone, so the setters in draw() stay out of the measurement.
    for (int i = 0; i < 3; ++i) preview.module.drawAt(Point{0, 0});
    EXPECT_EQ(allocationCount() - before, 0);
}
