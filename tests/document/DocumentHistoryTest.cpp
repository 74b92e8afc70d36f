/*
 * Tests undo on a whole document, where putting the pixels back is not enough: the tool's preview,
 * the data it derived, the window's edited mark and the shared budget have to follow. Commits are
 * made by hand in the application's order. What would be on show is found by drawing through the
 * tool and copying its destination.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DocumentFixture.h"
#include "document/CommitHistory.h"
#include "engine/SharpnessModule.h"

namespace {

class DocumentHistoryTest : public DocumentTest {
protected:
    // A document of 5 × 4 different pixels, the base tool's preview of all of it at 1:1.
    std::shared_ptr<ImageFile> openPicture() {
        auto picture = CompactBitmap::initWithPixelSize(5, 4);
        // Sets the 15 sample bytes of a row and skips its padding. As 11 is odd, 11 * i modulo 256
        // repeats only after 256 steps, so the pixels differ.
        for (int i = 0; i < picture->bytesPerRow() * 4; ++i)
            if (i % picture->bytesPerRow() < 15) picture->bitmapData()[i] = uint8_t(11 * i);
        std::shared_ptr<ImageFile> document = ImageFile::initWithBitmap(picture, "/pictures/a.tiff");
        // The tool must work on the very store whose history the document keeps.
        context.setBitmap(document->bitmap());
        return document;
    }
    std::vector<uint8_t> preview(const ImageFile& document) { return preview(document, module); }
    static std::vector<uint8_t> preview(const ImageFile& document, Module& tool) {
        tool.setPixelsWide(5);
        tool.setPixelsHigh(4);
        tool.setFrame(document.bitmap()->frame());
        tool.drawAt(Point{});
        const CompactBitmap& shown = *tool.destination();
        // Copied out because the destination belongs to the tool and later drawing may change it.
        return {shown.bitmapData(), shown.bitmapData() + shown.bytesPerRow() * shown.pixelsHigh()};
    }
    // A commit as the application makes one: the history first, the edited mark after.
    void commit(ImageFile& document, Module* tool = nullptr) {
        // The name is a fixed label, whichever tool commits; no test here reads it.
        document.history().willCommit("Negative", *document.bitmap());
        (tool ? *tool : module).commit(nullptr);
        document.window()->setDocumentEdited(true);
    }
};

TEST_F(DocumentHistoryTest, UndoRedrawsThroughTheToolFromThePictureItPutsBack) {
    std::shared_ptr<ImageFile> document = openPicture();
    const std::vector<uint8_t> original = preview(*document);
    commit(*document);
    const std::vector<uint8_t> committed = preview(*document);
    // If the commit changed nothing visible, a match after undo would prove nothing.
    ASSERT_NE(committed, original);
    const int displays = windowOf(*document).displays;

    EXPECT_TRUE(document->undo());
    EXPECT_EQ(preview(*document), original) << "the tool drops its preview of the committed picture";
    EXPECT_GT(windowOf(*document).displays, displays);
    EXPECT_TRUE(document->redo());
    EXPECT_EQ(preview(*document), committed);
    EXPECT_FALSE(document->redo());
}

TEST_F(DocumentHistoryTest, AToolThatDerivesDataFromThePictureDerivesItAnewAfterUndo) {
    std::shared_ptr<ImageFile> document = openPicture();
    SharpnessModule sharpness;
    context.setModule(&sharpness);
    sharpness.inspectorDidChangeTo(nullptr, nullptr);
    ASSERT_TRUE(sharpness.typeIntoField("Strength", "250"));
    const std::vector<uint8_t> original = preview(*document, sharpness);
    commit(*document, &sharpness);
    // With the strength equal to that of the first preview, a difference can come only from the
    // picture the tool works on.
    ASSERT_TRUE(sharpness.typeIntoField("Strength", "250"));
    ASSERT_NE(preview(*document, sharpness), original);

    EXPECT_TRUE(document->undo());
    EXPECT_EQ(preview(*document, sharpness), original) << "the blurred copy is of the picture put back";
    sharpness.inspectorWillEnd(nullptr, nullptr);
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
    // The history is now commit, save, commit. One undo lands on the save and a second on the
    // opened picture, which counts as edited since the save.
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
    // Leaves one step to undo and one to redo, so closing has to free both sides.
    document->undo();
    // The shared budget serves the whole process and may hold other steps, so the test looks at
    // how much it falls.
    const uint64_t held = UndoBudget::shared().held();
    ASSERT_EQ(document->history().heldBytes(), 2u * document->bitmap()->bytesPerRow() * 4);
    document->close();
    EXPECT_EQ(document->history().heldBytes(), 0u);
    EXPECT_EQ(UndoBudget::shared().held(), held - 2u * document->bitmap()->bytesPerRow() * 4);
}

}  // namespace
