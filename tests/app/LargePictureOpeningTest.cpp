// A large JPEG file shows its preview at once; what would act on the file's picture waits for
// the full one, greyed in the menus and the inspector, and quitting meanwhile is safe.
#include "ClarivoFixture.h"

#include "export/JPEGOutput.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapDecoding.h"

namespace {

class LargePictureOpeningTest : public ClarivoTest {
protected:
    // Far wider than the screen, so that its window shows it at a quarter or less.
    std::string largeJPEG() {
        std::shared_ptr<CompactBitmap> picture = CompactBitmap::initWithPixelSize(4000, 120);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 3 * 4000; ++x) picture->bitmapData()[y * picture->bytesPerRow() + x] = uint8_t(x ^ y);
        const std::string path = folder.file("large.jpg");
        EXPECT_TRUE(writeFileAtomically(path, writeJFIFJpgQFactor(*picture->nsBitmapRepresentation(), 75)));
        return path;
    }
    void finishDecodings() {
        for (int i = 0; i < 100 && BitmapDecoding::runningCount() > 0; ++i) loop.runReadable(10);
    }
    // Whether each of the entries that act on the picture is enabled, in the window's menus
    // and the inspector.
    std::vector<bool> pictureEntries(DocumentWindow* window) {
        return {entry(window, "File", "Revert")->isEnabled(),   entry(window, "File", "Save")->isEnabled(),
                entry(window, "File", "Save As…")->isEnabled(), entry(window, "File", "Save To…")->isEnabled(),
                entry(window, "Edit", "Copy")->isEnabled(),     entry(window, "Tools", "Apply Recipe…")->isEnabled(),
                inspector.commitAction()->isEnabled(),           inspector.resetAction()->isEnabled()};
    }
};

TEST_F(LargePictureOpeningTest, EntriesThatActOnThePictureWaitForTheFullOne) {
    const std::string path = largeJPEG();
    Data file;
    ASSERT_TRUE(readFileContents(path, &file));
    ImageFile* document = open(path);
    ASSERT_TRUE(document);
    ASSERT_FALSE(document->isComplete());
    DocumentWindow* window = app.documentWindows().back();
    EXPECT_EQ(pictureEntries(window), std::vector<bool>(8, false));

    app.saveImage();
    app.revertImage();
    adjustAndCommit();
    EXPECT_FALSE(edited(*document));
    EXPECT_TRUE(document->recipe().empty());
    Data unchanged;
    ASSERT_TRUE(readFileContents(path, &unchanged));
    EXPECT_TRUE(unchanged == file);

    finishDecodings();
    ASSERT_TRUE(document->isComplete());
    EXPECT_EQ(document->bitmap()->pixelsWide(), 4000);
    EXPECT_EQ(pictureEntries(window), std::vector<bool>(8, true));
    adjustAndCommit();
    EXPECT_TRUE(edited(*document));
}

TEST_F(LargePictureOpeningTest, QuittingWhileTheFullPictureDecodesDropsIt) {
    ASSERT_TRUE(open(largeJPEG()));
    EXPECT_TRUE(app.applicationShouldTerminate());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(BitmapDecoding::runningCount(), 1u);
    finishDecodings();
    EXPECT_EQ(BitmapDecoding::runningCount(), 0u);
    EXPECT_TRUE(app.documentWindows().empty());
}

TEST_F(LargePictureOpeningTest, ABrokenOffFileOpensNoWindowAndLogsOneLine) {
    const std::string path = largeJPEG();
    Data file;
    ASSERT_TRUE(readFileContents(path, &file));
    file.resize(file.size() / 2);
    ASSERT_TRUE(writeFileAtomically(path, file));
    LogCapture log;
    EXPECT_FALSE(app.loadFile(path));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.documentWindows().empty());
    EXPECT_EQ(BitmapDecoding::runningCount(), 0u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"JPEG picture not read: the data ends early (Premature end of JPEG file)"});
}

}  // namespace
