// What Sharpness and Noise Reduction share: the blurred copies, the controls, the row
// processing and commit, run on both tools.
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/NoiseReductionModule.h"
#include "engine/SharpnessModule.h"
#include "tests/engine/BlurReference.h"
#include "tests/engine/ToolRuns.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<CompactBitmap> blurred(const CompactBitmap& picture) {
    auto copy = picture.copy();
    copy->performGaussianBlur(2);
    return copy;
}

// Same size and the same samples (padding included).
::testing::AssertionResult samePixels(const CompactBitmap& a, const CompactBitmap& b) {
    if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh())
        return ::testing::AssertionFailure() << "sizes differ";
    const size_t n = size_t(a.bytesPerRow()) * a.pixelsHigh();
    for (size_t i = 0; i < n; ++i)
        if (a.bitmapData()[i] != b.bitmapData()[i])
            return ::testing::AssertionFailure() << "byte " << i << ": " << int(a.bitmapData()[i])
                                                 << " vs " << int(b.bitmapData()[i]);
    return ::testing::AssertionSuccess();
}

// Settings at which each tool changes most pixels of a random picture.
void makeStrong(SharpnessModule& tool) { tool.typeIntoField("Strength", "100"); }
void makeStrong(NoiseReductionModule& tool) {
    tool.typeIntoField("NoiseLevel", "40");
    tool.typeIntoField("Reduction", "100");
}

template <class Tool>
class BlurTableModuleTest : public ::testing::Test {
protected:
    BlurTableModuleTest() : picture(randomStore(13, 7, 5)) {
        context.setBitmap(picture);
        context.setModule(&tool);
        context.setShowsDivider(false);
        context.setShowsLabels(false);
        context.setDivider(1, 0, -1e9);  // the whole view on the adjusted side
        tool.inspectorDidChangeTo(nullptr, tool.inspectorBox());
    }

    // One preview frame of the rectangle at the pixel size, as a document window draws it.
    const CompactBitmap& draw(Rect rect, int w, int h) {
        tool.setFrame(rect);
        tool.setPixelsWide(w);
        tool.setPixelsHigh(h);
        tool.draw();
        return *tool.destination();
    }
    const CompactBitmap& drawWhole() { return draw(picture->frame(), picture->pixelsWide(), picture->pixelsHigh()); }

    HeadlessContext context;
    Tool tool;
    std::shared_ptr<CompactBitmap> picture;
};

using Tools = ::testing::Types<SharpnessModule, NoiseReductionModule>;
TYPED_TEST_SUITE(BlurTableModuleTest, Tools);

TYPED_TEST(BlurTableModuleTest, ThePreviewBlursWhatItShowsAsACutOfTheBlurredPicture) {
    auto& tool = this->tool;
    EXPECT_FALSE(tool.blurViewBitmap());  // nothing blurred before the first preview
    const auto blur = blurred(*this->picture);

    struct View { Rect rect; int w, h; };
    const View views[] = {
        {this->picture->frame(), 13, 7},  // the whole picture at 1:1
        {Rect(2, 1, 6, 4), 6, 4},      // a part at 1:1
        {Rect(3, 2, 6, 4), 6, 4},      // scrolled: same size, refilled
        {Rect(0, 0, 13, 7), 26, 14},   // the whole picture zoomed in
        {Rect(0, 0, 13, 7), 7, 4},     // zoomed out
        {Rect(0, 0, 13, 7), 2, 1},     // to fewer rows than the column pass reaches
        {Rect(-4, -3, 8, 5), 8, 5},    // partly outside
        {Rect(11, 3, 2, 4), 2, 4},     // at the right edge: its row pass reaches past the end
        {Rect(1, 1, 0, 0), 3, 2},      // a frame of no size
    };
    const CompactBitmap* store = nullptr;
    Size last;
    for (const View& view : views) {
        SCOPED_TRACE(testing::Message() << view.rect.x() << "," << view.rect.y() << " " << view.w << "x" << view.h);
        this->draw(view.rect, view.w, view.h);
        ASSERT_TRUE(tool.blurViewBitmap());
        EXPECT_TRUE(samePixels(*tool.blurViewBitmap(), *blur->cutFromRect(view.rect, view.w, view.h)));
        if (last == Size{float(view.w), float(view.h)}) {
            EXPECT_EQ(tool.blurViewBitmap().get(), store);  // kept while scrolling
        }
        store = tool.blurViewBitmap().get();
        last = Size{float(view.w), float(view.h)};
    }
}

TYPED_TEST(BlurTableModuleTest, PicturesTooNarrowOrLowForAPassAreBlurredTheOtherWayOnly) {
    for (const auto& size : {std::pair{2, 6}, std::pair{6, 2}, std::pair{1, 1}, std::pair{3, 3}}) {
        SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
        auto picture = randomStore(size.first, size.second, 4);
        this->context.setBitmap(picture);
        this->tool.contextSwitch();
        const Rect part(0.5f, 0, float(size.first), float(size.second));
        this->draw(part, size.first + 1, size.second);
        ASSERT_TRUE(this->tool.blurViewBitmap());
        EXPECT_TRUE(samePixels(*this->tool.blurViewBitmap(), *blurred(*picture)->cutFromRect(part, size.first + 1, size.second)));
    }
}

TYPED_TEST(BlurTableModuleTest, PreviewMapsEverySampleThroughTheTable) {
    auto& tool = this->tool;
    makeStrong(tool);
    const Rect rect(1, 2, 9, 4);
    const CompactBitmap& preview = this->draw(rect, 9, 4);
    auto source = this->picture->cutFromRect(rect, 9, 4);
    auto blur = blurred(*this->picture)->cutFromRect(rect, 9, 4);
    int changed = 0;
    for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 27; ++i) {
            const size_t at = size_t(y) * preview.bytesPerRow() + i;
            const uint8_t o = source->bitmapData()[at];
            ASSERT_EQ(preview.bitmapData()[at], tool.transfer(o, blur->bitmapData()[at])) << "y " << y << " i " << i;
            changed += preview.bitmapData()[at] != o;
        }
    EXPECT_GT(changed, 27);  // the settings do change the picture
}

TYPED_TEST(BlurTableModuleTest, CommitEqualsThePreviewAtOneToOneAndReblurs) {
    auto& tool = this->tool;
    makeStrong(tool);
    auto preview = this->drawWhole().copy();
    ASSERT_FALSE(samePixels(*preview, *this->picture));

    tool.commit(nullptr);
    EXPECT_TRUE(samePixels(*this->picture, *preview));
    EXPECT_TRUE(this->context.isEdited());
    EXPECT_FALSE(tool.blurViewBitmap());
    this->drawWhole();
    ASSERT_TRUE(tool.blurViewBitmap());
    EXPECT_TRUE(samePixels(*tool.blurViewBitmap(), *blurred(*preview)));  // of the committed picture
    TypeParam fresh;  // and the controls are back at their defaults
    for (int row = 0; row < int(tool.fieldNames().size()); ++row)
        EXPECT_EQ(fieldText(tool, row), fieldText(fresh, row));
}

TYPED_TEST(BlurTableModuleTest, DeactivationGivesTheCopyUpAndReturnBlursAgain) {
    auto& tool = this->tool;
    this->drawWhole();
    std::weak_ptr<CompactBitmap> old = tool.blurViewBitmap();
    tool.inspectorWillEnd(nullptr, tool.inspectorBox());
    EXPECT_FALSE(tool.blurViewBitmap());
    EXPECT_FALSE(old.expired());  // given up to the next preview of its size

    // Edited meanwhile (another tool committed): the new copy shows the new pixels.
    std::fill_n(this->picture->bitmapData(), 3 * 13, uint8_t(250));
    tool.inspectorDidChangeTo(nullptr, tool.inspectorBox());
    this->drawWhole();
    ASSERT_TRUE(tool.blurViewBitmap());
    EXPECT_TRUE(samePixels(*tool.blurViewBitmap(), *blurred(*this->picture)));
}

TYPED_TEST(BlurTableModuleTest, DocumentSwitchBlursTheNewPicture) {
    auto& tool = this->tool;
    this->drawWhole();
    auto other = randomStore(5, 9, 8);
    this->context.setBitmap(other);
    tool.contextSwitch();
    EXPECT_FALSE(tool.blurViewBitmap());
    this->draw(other->frame(), 5, 9);
    ASSERT_TRUE(tool.blurViewBitmap());
    EXPECT_TRUE(samePixels(*tool.blurViewBitmap(), *blurred(*other)));

    std::weak_ptr<CompactBitmap> old = tool.blurViewBitmap();
    this->context.setBitmap(nullptr);
    tool.contextSwitch();
    EXPECT_FALSE(tool.blurViewBitmap());
    EXPECT_TRUE(old.expired());  // no picture: no store kept
    tool.draw();  // no picture: nothing to do, nothing breaks
    EXPECT_FALSE(tool.blurViewBitmap());
}

TYPED_TEST(BlurTableModuleTest, FieldsAndSlidersFollowEachOther) {
    auto& tool = this->tool;
    const std::string field = tool.fieldNames().back();
    const int row = int(tool.fieldNames().size()) - 1;
    const int redraws = this->context.redrawCount();

    ASSERT_TRUE(tool.typeIntoField(field, "12.5abc"));
    EXPECT_EQ(sliderValue(tool, row), 12.5);
    EXPECT_EQ(fieldText(tool, row), "12.5abc");
    EXPECT_GT(this->context.redrawCount(), redraws);
    EXPECT_FALSE(tool.typeIntoField("Nonsense", "1"));

    // A slider moved by the user: its field shows the value with one decimal.
    const struct { double value; const char* text; } slides[] = {{7.26, "7.3"}, {-0.04, "-0.0"}, {100, "100.0"}};
    for (const auto& moved : slides) {
        slide(tool, 0, moved.value);
        EXPECT_EQ(fieldText(tool, 0), moved.text);
    }
    EXPECT_EQ(fieldText(tool, row), "12.5abc");  // the others stay
}

}  // namespace
