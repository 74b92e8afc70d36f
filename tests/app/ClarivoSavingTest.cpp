/*
 * Saves, copies and reverts a small TIFF picture through the application and checks the file on
 * disk, the name the document carries and the edited mark of its window. A test opens the picture,
 * commits an adjustment so that there is something to save, and sets the Save panel's answer
 * before the save that asks for it. The later tests make the disk refuse or lose the file and
 * expect the document to stay as it was.
 */
#include "ClarivoFixture.h"

#include <filesystem>

#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "support/ReadOnlyFolder.h"

namespace {

Data contents(const std::string& path) {
    Data data;
    readFileContents(path, &data);
    return data;
}

}  // namespace

TEST_F(ClarivoTest, SaveAsWritesEachTypeUnderItsNameAndTheDocumentTakesIt) {
    // Indexed by export type. The person types plain "out", so the extension comes from the type,
    // and the three TIFF types share out.tiff.
    const char* names[] = {"out.tiff", "out.tiff", "out.tiff", "out.eps", "out.eps", "out.jpg"};
    const int compressions[] = {1, 5, 6};
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        ImageFile* document = open(pictureFile("a.tiff"));
        ASSERT_TRUE(document);
        adjustAndCommit();
        // Type 1 would find the out.tiff of type 0. An added extension that leads to an existing
        // file raises the replace alert, which the fixture answers with Alternate, so the save
        // would be refused.
        std::filesystem::remove(folder.file(names[type]));
        answerSavePanel(folder.file("out"), type);
        app.saveImageAs(11);
        ASSERT_EQ(savePanels.back().selectedFilter, 1);  // the type a plain Save of a.tiff writes
        EXPECT_EQ(document->filename(), folder.file(names[type]));
        EXPECT_EQ(title(*document), folder.file(names[type]));
        EXPECT_TRUE(document->isRevertable());
        EXPECT_FALSE(edited(*document));
        EXPECT_TRUE(app.validateMenuItem(10));

        // Read back as a document of its own, EPS rendered.
        ImageFile* back = open(folder.file(names[type]));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->bitmap()->pixelsWide(), 16);
        EXPECT_EQ(back->bitmap()->pixelsHigh(), 8);
        if (type < 3) {
            int compression = 0;
            float factor = 0;
            back->getCompression(&compression, &factor);
            EXPECT_EQ(compression, compressions[type]);
        }
        // Types 0 and 1 must give the pixels back exactly. Type 2 is held to size and compression,
        // the EPS and JPEG types to size alone.
        if (type < 2) {
            EXPECT_EQ(pixels(*back), pixels(*document));
        }
        back->close();
        document->close();
    }
    // djpeg, another program, reads the JFIF file.
    EXPECT_EQ(std::system(("djpeg " + folder.file("out.jpg") + " > /dev/null").c_str()), 0);
}

TEST_F(ClarivoTest, SaveToWritesACopyAndTheDocumentKeepsNameTitleAndRevertTarget) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    const std::vector<uint8_t> original = pixels(*document);
    adjustAndCommit();
    answerSavePanel(folder.file("copy"), 5);
    // Unlike 11, 12 writes the file without the document taking its name or losing the edited
    // mark.
    app.saveImageAs(12);
    EXPECT_TRUE(std::filesystem::exists(folder.file("copy.jpg")));
    EXPECT_EQ(document->filename(), folder.file("a.tiff"));
    EXPECT_EQ(title(*document), folder.file("a.tiff"));
    EXPECT_TRUE(edited(*document));
    EXPECT_TRUE(document->isRevertable());

    app.revertImage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app.documentWindows().size(), 1u);
    // Looked up again, because the pointer from before the revert need not be the document that is
    // open now.
    ImageFile* reverted = app.documentWindows().back()->document();
    EXPECT_EQ(reverted->filename(), folder.file("a.tiff"));
    EXPECT_EQ(pixels(*reverted), original);
    EXPECT_FALSE(edited(*reverted));
    EXPECT_TRUE(prompts.empty());
}

TEST_F(ClarivoTest, PlainSaveWritesTheTypeOfTheFileAndClearsTheEditedMark) {
    ImageFile* document = open(pictureFile("a.tiff"));
    ASSERT_TRUE(document);
    adjustAndCommit();
    EXPECT_EQ(app.prudentExportTypeForFile(*document), 1);
    app.saveImage();
    EXPECT_TRUE(savePanels.empty());
    EXPECT_FALSE(edited(*document));
    std::shared_ptr<BitmapImageRep> back = BitmapImageRep::initWithData(contents(folder.file("a.tiff")));
    ASSERT_TRUE(back);
    int compression = 0;
    float factor = 0;
    back->getCompression(&compression, &factor);
    EXPECT_EQ(compression, 5);
    // Brought into the same bitmap class as the document's picture, so that whole rows can be
    // compared; 8 is the picture's height.
    std::shared_ptr<CompactBitmap> saved = CompactBitmap::initWithBitmap(back.get());
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::memcmp(saved->bitmapData(), document->bitmap()->bitmapData(), saved->bytesPerRow() * 8), 0);
}

TEST_F(ClarivoTest, AFailingSaveLeavesTheFileAndTheDocumentAsTheyWere) {
    const std::string path = pictureFile("a.tiff");
    const Data old = contents(path);
    ImageFile* document = open(path);
    ASSERT_TRUE(document);
    adjustAndCommit();
    // Comes after the picture is written, which needs the folder writable.
    ReadOnlyFolder readOnly(folder.path);
    if (!readOnly.made()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";

    LogCapture log;
    EXPECT_FALSE(app.autosaveImage(*document));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(contents(path), old);
    EXPECT_TRUE(edited(*document));
    EXPECT_EQ(document->filename(), path);

    answerSavePanel(folder.file("other"), 5);
    app.saveImageAs(11);
    // The capture counts on: one line from the autosave, one from this Save As.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder.file("other.jpg")));
    EXPECT_EQ(document->filename(), path);
    EXPECT_EQ(title(*document), path);
    EXPECT_TRUE(edited(*document));
}

TEST_F(ClarivoTest, RevertOfAFileThatIsGoneKeepsTheDocument) {
    const std::string path = pictureFile("a.tiff");
    ImageFile* document = open(path);
    ASSERT_TRUE(document);
    adjustAndCommit();
    std::filesystem::remove(path);
    LogCapture log;
    app.revertImage();
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(app.documentWindows().size(), 1u);
    // The same pointer shows that the old document stayed open and was not replaced by a new one.
    EXPECT_EQ(app.documentWindows().back()->document(), document);
    EXPECT_TRUE(edited(*document));
}
