/*
 * Checks one document window from opening to copying, without a window manager. Each step changes
 * the window by key or mouse and then waits until the screen shows the command-line preview made
 * with the matching arguments, so the program and the tool must agree pixel for pixel. The steps
 * build on each other and have to stay in order.
 */
#include "DesktopFixture.h"

#include <fstream>

#include "engine/CompactBitmap.h"

namespace {

// A picture whose every 8 × 8 block differs from its neighbours, so that any part of it is
// found in a screenshot at one place only.
std::shared_ptr<CompactBitmap> pattern(int width, int height, int seed) {
    auto picture = CompactBitmap::initWithPixelSize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture->bitmapData() + y * picture->bytesPerRow();
        for (int x = 0; x < width; ++x) {
            const int block = (y / 8) * 97 + (x / 8) * 31 + seed;
            row[3 * x] = uint8_t(40 + (block * 37 + x) % 180);
            row[3 * x + 1] = uint8_t(30 + (block * 53 + y) % 190);
            row[3 * x + 2] = uint8_t(20 + (block * 71 + x + y) % 200);
        }
    }
    return picture;
}

class DocumentWindow : public DesktopFixture {};

}  // namespace

TEST_F(DocumentWindow, OpensTheFileInAWindowTitledByItShowingThePictureThroughTheTool) {
    const std::string a = writePicture("a.tiff", *pattern(160, 120, 1));

    step("clarivo a.tiff opens a window titled by the file");
    launch({a});
    const unsigned long window = x.waitForWindow("a\\.tiff", std::chrono::seconds(30));
    ASSERT_NE(window, 0u) << "no window titled a.tiff";

    step("the picture area equals the preview of the Brightness tool");
    const std::vector<std::string> brightness{"--tool", "Brightness", "--size", "160x120"};
    // Finding the picture also gives its top-left corner, from which the drag below counts: 80 and
    // 60 are half of 160 × 120.
    const auto at = waitForPicture(preview(brightness, a));
    ASSERT_TRUE(at);

    step("Tab hides divider and labels");
    ASSERT_TRUE(x.key(window, "Tab"));
    auto hidden = brightness;
    hidden.insert(hidden.end(), {"--no-divider", "--no-labels"});
    ASSERT_TRUE(waitForPicture(preview(hidden, a)));

    step("Tab again shows them");
    ASSERT_TRUE(x.key(window, "Tab"));
    ASSERT_TRUE(waitForPicture(preview(brightness, a)));

    step("a drag from the middle moves the divider to the release point");
    // Centre coordinates: the release 20 pixels right of the middle puts the vertical line there.
    ASSERT_TRUE(x.drag(at->x + 80, at->y + 60, at->x + 100, at->y + 60));
    auto moved = brightness;
    moved.insert(moved.end(), {"--divider", "1,0,20"});
    ASSERT_TRUE(waitForPicture(preview(moved, a)));

    step("Ctrl+C puts the document's pixels on the clipboard as TIFF");
    ASSERT_TRUE(x.key(window, "ctrl+c"));
    std::optional<std::string> tiff;
    // Asks again until a TIFF is there, as the copy happens in another process; the assignment
    // inside the condition keeps the answer for the lines below.
    ASSERT_TRUE(waitUntil([&] { return bool(tiff = x.clipboard("image/tiff")); })) << "no image/tiff on the clipboard";
    const std::string copied = (work / "copied.tiff").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read back.
    std::ofstream(copied, std::ios::binary) << *tiff;
    const auto picture = CompactBitmap::initWithContentsOfFile(copied);
    ASSERT_NE(picture, nullptr) << "the clipboard's TIFF does not read";
    // Decoded samples are compared rather than file bytes, since two TIFFs of the same picture may
    // be written differently.
    EXPECT_EQ(Screenshot::fromBitmap(*picture).rgb, Screenshot::fromBitmap(*CompactBitmap::initWithContentsOfFile(a)).rgb);
}
