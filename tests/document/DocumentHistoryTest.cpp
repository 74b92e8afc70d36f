#include <gtest/gtest.h>

#include <vector>

#include "DocumentFixture.h"
#include "document/CommitHistory.h"

namespace {

class DocumentHistoryTest : public DocumentTest {
protected:
    // A document of 5 × 4 different pixels, the base tool's preview of all of it at 1:1.
    std::shared_ptr<ImageFile> openPicture() {
        auto picture = CompactBitmap::initWithPixelSize(5, 4);
        for (int i = 0; i < picture->bytesPerRow() * 4; ++i)
            if (i % picture->bytesPerRow() < 15) picture->bitmapData()[i] = uint8_t(11 * i);
        std::shared_ptr<ImageFile> document = ImageFile::initWithBitmap(picture, "/pictures/a.tiff");
        context.setBitmap(document->bitmap());
        return document;
    }
    std::vector<uint8_t> preview(const ImageFile& document) {
        module.setPixelsWide(5);
        module.setPixelsHigh(4);
        module.setFrame(document.bitmap()->frame());
        module.drawAt(Point{});
        const CompactBitmap& shown = *module.destination();
        return {shown.bitmapData(), shown.bitmapData() + shown.bytesPerRow() * shown.pixelsHigh()};
    }
    // A commit as the application makes one: the history first, the edited mark after.
    void commit(ImageFile& document) {
        document.history().willCommit("Negative", *document.bitmap());
        module.commit(nullptr);
        document.window()->setDocumentEdited(true);
    }
};

TEST_F(DocumentHistoryTest, UndoRedrawsThroughTheToolFromThePictureItPutsBack) {
    std::shared_ptr<ImageFile> document = openPicture();
    const std::vector<uint8_t> original = preview(*document);
    commit(*document);
    const std::vector<uint8_t> committed = preview(*document);
    ASSERT_NE(committed, original);
    const int displays = windowOf(*document).displays;

    EXPECT_TRUE(document->undo());
    EXPECT_EQ(preview(*document), original) << "the tool drops its preview of the committed picture";
    EXPECT_GT(windowOf(*document).displays, displays);
    EXPECT_TRUE(document->redo());
    EXPECT_EQ(preview(*document), committed);
    EXPECT_FALSE(document->redo());
}

TEST_F(DocumentHistoryTest, TheEditedMarkFollowsTheHistoryToTheStateLastSavedOrOpened) {
    std::shared_ptr<ImageFile> document = openPicture();
    FakeWindow& window = windowOf(*document);
    commit(*document);
    document->undo();
    EXPECT_FALSE(window.edited) << "back to the picture opened";
    document->redo();
    EXPECT_TRUE(window.edited) << "redone past it";

    // Saved between two commits: the mark goes on before the save and off at it.
    document->makeRevertable();
    commit(*document);
    document->undo();
    EXPECT_FALSE(window.edited);
    document->undo();
    EXPECT_TRUE(window.edited);
    document->redo();
    EXPECT_FALSE(window.edited);
}

TEST_F(DocumentHistoryTest, ClosingTheDocumentFreesItsHistoryAtOnce) {
    std::shared_ptr<ImageFile> document = openPicture();
    commit(*document);
    commit(*document);
    document->undo();
    const uint64_t held = UndoBudget::shared().held();
    ASSERT_EQ(document->history().heldBytes(), 2u * document->bitmap()->bytesPerRow() * 4);
    document->close();
    EXPECT_EQ(document->history().heldBytes(), 0u);
    EXPECT_EQ(UndoBudget::shared().held(), held - 2u * document->bitmap()->bytesPerRow() * 4);
}

}  // namespace
