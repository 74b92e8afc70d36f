// The blurred copy a blur-table tool reads beside the source must show the same place of the
// picture as the source, pixel for pixel, also for a picture whose size in points is not its
// pixel size (a 144-dpi file is 16 × 8 pixels but 8 × 4 points): a view rectangle that matches
// the pixel grid is then not the whole picture.
#include "engine/NoiseReductionModule.h"
#include "engine/SharpnessModule.h"
#include "tests/engine/ToolRuns.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Picture {
    const char* name;
    Rect frame;  // in points, as read from the file
};
const Picture pictures[] = {
    {"72 dpi", Rect(0, 0, 16, 8)},
    {"144 dpi", Rect(0, 0, 8, 4)},
    {"48 dpi", Rect(0, 0, 24, 12)},
};

struct Tool {
    const char* name;
    std::function<std::unique_ptr<BlurTableModule>()> make;
};
const Tool tools[] = {
    {"Sharpness",
     [] {
         auto tool = std::make_unique<SharpnessModule>();
         tool->typeIntoField("Strength", "100");
         tool->typeIntoField("NoiseLevel", "0");
         tool->typeIntoField("MaxChange", "100");
         return std::unique_ptr<BlurTableModule>(std::move(tool));
     }},
    {"NoiseReduction",
     [] {
         auto tool = std::make_unique<NoiseReductionModule>();
         tool->typeIntoField("NoiseLevel", "40");
         tool->typeIntoField("Reduction", "100");
         return std::unique_ptr<BlurTableModule>(std::move(tool));
     }},
};

std::shared_ptr<CompactBitmap> pictureWithFrame(Rect frame) {
    auto picture = pictureOf(variedPixels(16 * 8), 16);
    picture->setFrame(frame);
    return picture;
}

std::shared_ptr<CompactBitmap> blurred(const CompactBitmap& picture) {
    auto copy = picture.copy();
    copy->performGaussianBlur(2);
    return copy;
}

// Every sample of `shown` is the table's output for the same sample of `original` and `blur`.
testing::AssertionResult mapsThroughTable(const BlurTableModule& tool, const CompactBitmap& shown,
                                          const CompactBitmap& original, const CompactBitmap& blur) {
    for (int y = 0; y < shown.pixelsHigh(); ++y)
        for (int i = 0; i < 3 * shown.pixelsWide(); ++i) {
            const size_t at = size_t(y) * shown.bytesPerRow() + i;
            const int expected = tool.transfer(original.bitmapData()[at], blur.bitmapData()[at]);
            if (shown.bitmapData()[at] != expected)
                return testing::AssertionFailure() << "row " << y << " byte " << i << ": "
                                                   << int(shown.bitmapData()[at]) << ", not " << expected;
        }
    return testing::AssertionSuccess();
}

TEST(BlurredCopyAlignment, PreviewOfThePixelGridRectangleReadsTheMatchingBlur) {
    for (const Tool& kind : tools)
        for (const Picture& p : pictures) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << p.name);
            auto picture = pictureWithFrame(p.frame);
            auto tool = kind.make();
            HeadlessContext context;
            context.setBitmap(picture);
            context.setModule(tool.get());
            context.setShowsDivider(false);
            context.setShowsLabels(false);
            context.setDivider(1, 0, -1e9);  // all of the view adjusted
            tool->inspectorDidChangeTo(nullptr, tool->inspectorBox());

            const Rect view(0, 0, 16, 8);
            tool->setFrame(view);
            tool->setPixelsWide(16);
            tool->setPixelsHigh(8);
            tool->draw();
            EXPECT_TRUE(mapsThroughTable(*tool, *tool->destination(), *picture->cutFromRect(view, 16, 8),
                                         *blurred(*picture)->cutFromRect(view, 16, 8)));
        }
}

TEST(BlurredCopyAlignment, CommitReadsTheBlurOfTheWholePicture) {
    for (const Tool& kind : tools)
        for (const Picture& p : pictures) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << p.name);
            auto picture = pictureWithFrame(p.frame);
            const auto original = picture->copy();
            auto tool = kind.make();
            HeadlessContext context;
            context.setBitmap(picture);
            context.setModule(tool.get());
            tool->inspectorDidChangeTo(nullptr, tool->inspectorBox());
            auto expected = kind.make();  // commit resets the tool: keep a table to compare with
            tool->commit(nullptr);
            EXPECT_TRUE(mapsThroughTable(*expected, *picture, *original, *blurred(*original)));
        }
}

}  // namespace
