// A large JPEG file opens on its picture decoded at the scale the window shows it at; the full
// picture, decoded beside the run loop, takes its place. Until it is there nothing commits onto
// the document, saves, copies or reverts it, and closing the window drops the decoding's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeWindow.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "export/JPEGOutput.h"
#include "foundation/TemporaryFolder.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ManualRunLoop.h"
#include "platform/foundation/MemoryPasteboard.h"
#include "platform/image/BitmapDecoding.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ImageMetadata.h"
#include "support/PhotoFixtures.h"

namespace {

// The application's answers for the one document in front, as the program gives them.
class FrontDocument : public HeadlessContext {
public:
    ModuleDocument* activeImageFile() override { return document; }
    // Asks the document afresh on each call, so the full picture is returned as soon as it has
    // replaced the preview.
    std::shared_ptr<CompactBitmap> activeBitmap() override { return document ? document->bitmap() : nullptr; }
    void documentDidComplete(ImageFile&) override { ++completions; }

    // Not owned. It has to be cleared before the document is closed if the context is still to be
    // asked afterwards.
    ImageFile* document = nullptr;
    int completions = 0;
};

std::vector<uint8_t> bytesOf(const CompactBitmap& store) {
    // Takes whole rows, with any padding at their ends, so two stores compare equal only if their
    // row lengths and padding agree too. The cast comes before the product to keep it from
    // overflowing an int.
    return {store.bitmapData(), store.bitmapData() + size_t(store.bytesPerRow()) * store.pixelsHigh()};
}

class PreviewOpeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::setCurrent(&loop);
        // Small enough that pictures a few hundred pixels wide already open scaled down. It is set
        // before a document opens because the initial zoom is worked out from it.
        FakeWindow::screen = {240, 180};
        FakeWindow::install();
        front.setModule(&module);
    }
    void TearDown() override {
        // Decodings are run out while the loop is still current and the windows still exist; only
        // then are the windows dropped and the loop detached.
        finishDecodings();
        FakeWindow::uninstall();
        RunLoop::setCurrent(nullptr);
    }

    // A JPEG file of a picture with detail everywhere, with the EXIF orientation unless 0.
    std::string jpegFile(int width, int height, int orientation = 0) {
        std::shared_ptr<CompactBitmap> picture = CompactBitmap::initWithPixelSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* pixel = picture->bitmapData() + size_t(y) * picture->bytesPerRow() + 3 * size_t(x);
                // The casts wrap modulo 256, which gives the detail: at x = 40, y = 0 the first
                // byte is 280 - 256 = 24. Neighbouring pixels differ, so a picture scaled or
                // turned wrongly does not pass for the right one.
                pixel[0] = uint8_t(7 * x + 3 * y), pixel[1] = uint8_t(x * y), pixel[2] = uint8_t(255 - 5 * y);
            }
        Data jpeg = writeJFIFJpgQFactor(*picture->nsBitmapRepresentation(), 90);
        // Only a turned picture gets metadata and a colour profile, so the other cases also cover
        // a file without the added tag.
        if (orientation)
            jpeg = taggedPhoto(jpeg, {{"Exif.Image.Orientation", std::to_string(orientation)}}, adobeLikeProfile());
        // The running number gives each call its own file within a test.
        const std::string path = folder.file("picture" + std::to_string(files++) + ".jpg");
        EXPECT_TRUE(writeFileAtomically(path, jpeg));
        return path;
    }
    ImageFile* open(const std::string& path) {
        ImageFile* opened = nullptr;
        // The document belongs to its window, so the pointer returned is good until that window
        // closes. It stays null if the callback is not called, which is why callers assert it
        // first.
        EXPECT_TRUE(ImageFile::openContentsOfFile(path, [&](ImageFile& document) { opened = &document; }));
        front.document = opened;
        return opened;
    }
    void finishDecodings() {
        // Bounded to 100 rounds, so a decoding that never ends lets the test go on to a failing
        // check instead of hanging.
        for (int i = 0; i < 100 && BitmapDecoding::runningCount() > 0; ++i) loop.runReadable(10);
    }

    ManualRunLoop loop;
    TemporaryFolder folder;
    FrontDocument front;
    Module module;
    int files = 0;
};

TEST_F(PreviewOpeningTest, TheWindowShowsTheScaledPictureFirstAndEndsWithTheStoreOfAPlainOpen) {
    // On a 240 × 180 screen; the stored size, then the preview's pixels and the initial zoom.
    struct Case {
        const char* name;
        int width, height, orientation;
        int previewWide, previewHigh;
        double zoom;
    };
    // The window needs 17 points more than the picture's width. A width of 400 makes 417, or 1.74
    // screens of 240, and one halving fits it; 801 makes 3.4 screens and takes two halvings; 1600
    // makes 6.7 and takes three. Preview sides round up: 801 / 4 = 200.25 becomes 201, and 90 / 4
    // = 22.5 becomes 23.
    const Case cases[] = {
        {"half", 400, 120, 0, 200, 60, 0.5},
        {"a quarter, rounded up", 801, 90, 0, 201, 23, 0.25},
        {"an eighth", 1600, 150, 0, 200, 19, 0.125},
        // Turned upright, 700 × 60 picks a quarter; as stored, 60 × 700 would pick an eighth. With
        // a profile.
        {"turned by its orientation", 60, 700, 6, 175, 15, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = jpegFile(c.width, c.height, c.orientation);
        // Opened without a window and whole, as the reference for the pixels, the frame and the
        // zoom.
        std::shared_ptr<ImageFile> plain = ImageFile::initWithContentsOfFile(path);
        ASSERT_TRUE(plain);

        ImageFile* document = open(path);
        ASSERT_TRUE(document);
        // The checks from here to finishDecodings() rely on the run loop not having been run since
        // the file was opened.
        EXPECT_FALSE(document->isComplete());
        EXPECT_TRUE(document->isRevertable());
        EXPECT_EQ(document->bitmap()->pixelsWide(), c.previewWide);
        EXPECT_EQ(document->bitmap()->pixelsHigh(), c.previewHigh);
        EXPECT_EQ(document->bitmap()->frame(), plain->bitmap()->frame()) << "the window is the full picture's";
        EXPECT_EQ(document->zoom(), c.zoom);
        EXPECT_EQ(document->zoom(), plain->zoom());
        EXPECT_EQ(module.currentBitmap(), document->bitmap()) << "the tool draws the preview";
        EXPECT_GT(FakeWindow::windows().back()->displays, 0);
        const Rect windowFrame = document->window()->frame();

        // The counters run on over the cases, so the readings taken here are what the later ones
        // are compared with.
        const int completions = front.completions;
        const int displays = FakeWindow::windows().back()->displays;
        finishDecodings();
        ASSERT_TRUE(document->isComplete());
        EXPECT_EQ(front.completions, completions + 1);
        EXPECT_GT(FakeWindow::windows().back()->displays, displays) << "the full picture is drawn";
        // Fetched only now, because the document has a different bitmap after completion than
        // before it.
        const CompactBitmap& full = *document->bitmap();
        const CompactBitmap& expected = *plain->bitmap();
        EXPECT_EQ(full.pixelsWide(), expected.pixelsWide());
        EXPECT_EQ(full.pixelsHigh(), expected.pixelsHigh());
        EXPECT_EQ(full.bytesPerRow(), expected.bytesPerRow());
        EXPECT_TRUE(bytesOf(full) == bytesOf(expected));
        EXPECT_EQ(full.frame(), expected.frame());
        EXPECT_EQ(full.compression(), expected.compression());
        EXPECT_EQ(full.factor(), expected.factor());
        // Stops the test unless both stores have metadata or both lack it, so the block below may
        // dereference both.
        ASSERT_EQ(full.metadata() != nullptr, expected.metadata() != nullptr);
        if (expected.metadata()) {
            EXPECT_EQ(full.metadata()->orientation(), expected.metadata()->orientation());
            EXPECT_EQ(full.metadata()->hasExif(), expected.metadata()->hasExif());
            EXPECT_TRUE(full.metadata()->iccProfile() == expected.metadata()->iccProfile());
        }
        EXPECT_EQ(module.currentBitmap(), document->bitmap()) << "the tool follows to the full picture";
        EXPECT_EQ(document->zoom(), c.zoom);
        EXPECT_EQ(document->window()->frame(), windowFrame);
        // Closing removes this case's window, so that windows().back() in the next case is the
        // window of its own document.
        document->close();
        plain->close();
    }
}

TEST_F(PreviewOpeningTest, APictureThatFitsAtHalfTheSizeOrMoreOpensWholeAtOnce) {
    // The window for 200 × 100 is 217 × 139 and fits the 240 × 180 screen unscaled, so there is
    // nothing to gain from a smaller picture and no worker is started.
    ImageFile* document = open(jpegFile(200, 100));
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isComplete());
    EXPECT_EQ(document->bitmap()->pixelsWide(), 200);
    EXPECT_EQ(BitmapDecoding::runningCount(), 0u);
}

TEST_F(PreviewOpeningTest, NothingCommitsOrCopiesUntilTheFullPictureIsThere) {
    ImageFile* document = open(jpegFile(801, 90));
    ASSERT_TRUE(document && !document->isComplete());
    // Held by a shared pointer, so the preview's bytes can still be read whatever the document
    // does with its bitmap.
    const std::shared_ptr<CompactBitmap> preview = document->bitmap();
    const std::vector<uint8_t> before = bytesOf(*preview);
    module.commit(nullptr);
    EXPECT_TRUE(bytesOf(*preview) == before);
    MemoryPasteboard pasteboard;
    static_cast<Z7SView*>(document->view())->copyTo(pasteboard);
    EXPECT_FALSE(pasteboard.dataForType(Z7SView::TIFFType));

    finishDecodings();
    ASSERT_TRUE(document->isComplete());
    const std::vector<uint8_t> full = bytesOf(*document->bitmap());
    // This second commit is the control. It shows that the first one left the preview alone
    // because the document was incomplete, not because the commit has no effect. The second copy
    // does the same for the pasteboard.
    module.commit(nullptr);
    EXPECT_FALSE(bytesOf(*document->bitmap()) == full) << "the same commit changes the full picture";
    static_cast<Z7SView*>(document->view())->copyTo(pasteboard);
    EXPECT_TRUE(pasteboard.dataForType(Z7SView::TIFFType));
}

TEST_F(PreviewOpeningTest, ClosingWhileTheFullPictureDecodesDropsIt) {
    // The window closed by the person (the document goes with it) and by the program.
    for (bool byProgram : {false, true}) {
        SCOPED_TRACE(byProgram ? "by the program" : "by the person");
        ImageFile* document = open(jpegFile(1600, 150));
        ASSERT_TRUE(document && !document->isComplete());
        const int completions = front.completions;
        // The context and the tool let go of the document and its bitmap before the close, which
        // takes the document away. Past that point the local pointer must not be used either.
        front.document = nullptr;
        module.setCurrentBitmap(nullptr);
        if (byProgram)
            document->close();
        else
            document->window()->close();
        EXPECT_TRUE(FakeWindow::windows().empty());
        // Closing does not stop the worker. Its result still arrives while the loop runs below,
        // and the unchanged completion count shows that nobody is told of it.
        EXPECT_EQ(BitmapDecoding::runningCount(), 1u) << "the worker runs on";
        finishDecodings();
        EXPECT_EQ(BitmapDecoding::runningCount(), 0u);
        EXPECT_EQ(front.completions, completions);
    }
}

}  // namespace
