// Commit in bands of rows on several threads against the serial loop over the rows, and the
// blurring tools' commit without a blurred copy against the one with it.
#include "engine/BlurTableModule.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/ModuleRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "AllocationCount.h"
#include "tests/engine/BlurReference.h"
#include "tests/support/ScopedThreadCount.h"

namespace {

// Settings under which each tool changes most samples of a random picture.
using Settings = std::vector<std::pair<std::string, std::string>>;

// The order matters: the allocation test below picks the two blurring tools by their indices 5 and
// 6.
const std::vector<std::pair<std::string, Settings>> tools = {
    {"Brightness", {{"Brightness", "20"}, {"Contrast", "30"}, {"Midtone", "-15"}}},
    {"Levels", {{"Mark0", "10"}, {"Mark2", "40"}, {"Mark4", "85"}}},
    {"Balance", {{"Amount", "60"}, {"Angle", "130"}}},
    {"Saturation", {{"Saturation", "70"}}},
    {"Tone", {{"Red", "40"}, {"Green", "-30"}, {"Blue", "25"}}},
    {"Sharpness", {{"Strength", "120"}, {"NoiseLevel", "1"}, {"MaxChange", "40"}}},
    {"NoiseReduction", {{"NoiseLevel", "40"}, {"Reduction", "100"}}},
};

// The small pictures have fewer rows than the larger thread counts, and 65 rows do not divide
// evenly by 2, 3, 4 or 16, so empty and uneven bands are covered.
const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 3}, {7, 5}, {17, 65}, {50, 1000}};

// The tool committed to the picture on the given number of threads, after a 1:1 preview of
// the whole picture when asked (which makes the blurring tools' blurred copy).
void commitIn(const std::string& name, const Settings& settings, const std::shared_ptr<CompactBitmap>& copy,
              int threads, bool previewFirst) {
    // Stays in force until the function returns, so preview, commit and deactivation all run with
    // this count.
    ScopedThreadCount count(threads);
    // Declared before the context, which gets only a raw pointer to it, so the tool is destroyed
    // after the context.
    std::unique_ptr<Module> tool = ModuleRegistry::makeModule(name);
    HeadlessContext context;
    context.setBitmap(copy);
    context.setModule(tool.get());
    context.setShowsDivider(false);
    context.setShowsLabels(false);
    // Makes the tool take its picture from the context, so the bitmap has to be set before this
    // call.
    tool->inspectorDidChangeTo(nullptr, nullptr);
    for (const auto& [field, text] : settings) EXPECT_TRUE(tool->typeIntoField(field, text)) << field;
    if (previewFirst) {
        tool->setFrame(copy->frame());
        tool->setPixelsWide(copy->pixelsWide());
        tool->setPixelsHigh(copy->pixelsHigh());
        tool->draw();
    }
    tool->commit(nullptr);
    tool->moduleWillDeactivate();
}

std::shared_ptr<CompactBitmap> commitOf(const std::string& name, const Settings& settings,
                                        const CompactBitmap& picture, int threads, bool previewFirst) {
    // Commit writes into the picture it is given, so each run works on a copy and all runs start
    // from the same samples.
    auto copy = picture.copy();
    commitIn(name, settings, copy, threads, previewFirst);
    return copy;
}

bool sameBytes(const CompactBitmap& a, const CompactBitmap& b) {
    // The length comes from a alone. The stride and height comparisons run first and stop the &&
    // chain, so b is never read past its end. Padding bytes are compared as well.
    const size_t n = size_t(a.bytesPerRow()) * a.pixelsHigh();
    return a.bytesPerRow() == b.bytesPerRow() && a.pixelsHigh() == b.pixelsHigh() &&
           std::equal(a.bitmapData(), a.bitmapData() + n, b.bitmapData());
}

TEST(ParallelCommit, EveryToolOnSeveralThreadsEqualsTheSerialLoop) {
    for (const auto& [name, settings] : tools)
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(name + " on " + std::to_string(w) + " x " + std::to_string(h));
            // The seed depends only on the size, so a failure can be repeated with the same
            // picture.
            auto picture = randomStore(w, h, unsigned(w * 31 + h));
            // One thread, with the blurred copy where the tool keeps one: the loop as it always was.
            auto serial = commitOf(name, settings, *picture, 1, true);
            // Guards against a comparison of unchanged pictures, which would pass whatever the
            // threads did. Pictures one or two pixels wide are not required to change.
            if (w >= 3) {
                EXPECT_FALSE(sameBytes(*serial, *picture)) << "the settings change nothing";
            }
            for (int threads : {2, 3, 4, 16})
                for (bool previewFirst : {false, true})
                    EXPECT_TRUE(sameBytes(*commitOf(name, settings, *picture, threads, previewFirst), *serial))
                        << threads << " threads" << (previewFirst ? ", after a preview" : "");
            // Completes the combinations: on a single thread, only the missing blurred copy
            // differs from the reference run.
            EXPECT_TRUE(sameBytes(*commitOf(name, settings, *picture, 1, false), *serial)) << "1 thread, no preview";
        }
}

TEST(ParallelCommit, BlurringToolsCommitWithoutACopyOfThePicture) {
    auto picture = randomStore(1000, 400, 5);
    const size_t pictureBytes = size_t(picture->bytesPerRow()) * picture->pixelsHigh();
    for (size_t tool : {5, 6}) {
        auto copy = picture->copy();
        // Reset after the copy, which itself needs a block as large as the picture and would hide
        // what the commit allocates.
        resetLargestAllocation();
        commitIn(tools[tool].first, tools[tool].second, copy, 4, false);
        // Limits the largest single block, not the total: the picture has at least 1.2 million
        // bytes, so a full blurred copy would be far over a quarter of it.
        EXPECT_LT(largestAllocation(), pictureBytes / 4) << tools[tool].first;
    }
}

TEST(ParallelCommit, NoBlurredCopyOfThePictureIsMadeAndTheNextPreviewBlursTheCommittedOne) {
    auto picture = randomStore(40, 30, 9);
    std::unique_ptr<Module> tool = ModuleRegistry::makeModule("Sharpness");
    // The cast to a reference throws if the registry's tool is not a BlurTableModule, so the test
    // cannot go on with a wrong type.
    auto& blurring = dynamic_cast<BlurTableModule&>(*tool);
    HeadlessContext context;
    context.setBitmap(picture);
    context.setModule(tool.get());
    tool->inspectorDidChangeTo(nullptr, nullptr);
    tool->typeIntoField("Strength", "100");
    tool->commit(nullptr);  // blurs band by band
    EXPECT_FALSE(blurring.blurViewBitmap());
    // Copied after the commit, so the expected blur is of the committed samples. A blurred store
    // made from the picture before the commit would not match.
    auto expected = picture->copy();
    expected->performGaussianBlur(2);
    tool->setFrame(picture->frame());
    tool->setPixelsWide(40);
    tool->setPixelsHigh(30);
    tool->draw();
    // Has to stop the test on null, because the next line dereferences the store.
    ASSERT_TRUE(blurring.blurViewBitmap());
    EXPECT_TRUE(sameBytes(*blurring.blurViewBitmap(), *expected));
}

}  // namespace
