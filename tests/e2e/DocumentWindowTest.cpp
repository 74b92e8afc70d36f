#include "DesktopFixture.h"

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
    const Screenshot expected = preview({"--tool", "Brightness", "--size", "160x120"}, a);
    ASSERT_TRUE(waitForPicture(expected));
}
