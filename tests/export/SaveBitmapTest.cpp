/*
 * Saves small generated bitmaps through saveBitmap, then reads the files back to check their form,
 * or checks what a failed save leaves behind. The export type, 0 to 5, decides both the file name
 * extension and the form of the bytes. The saving tests work in a temporary folder and start a
 * LogCapture just before the save, so a good save can be held to no log lines and a failed one to
 * exactly one.
 */
#include "export/ExportTypes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SaveAsName.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

#include "support/ReadOnlyFolder.h"
#include "tests/export/ExportTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SaveBitmap, RequiredExtensionFollowsTheExportType) {
    const char* expected[] = {"tiff", "tiff", "tiff", "eps", "eps", "jpg"};
    for (int type = 0; type <= 5; ++type) EXPECT_STREQ(requiredFileTypeForExportType(type), expected[type]) << type;
    // Numbers just outside the table, -1 and 6, get tiff as well, so the lookup has an answer even
    // for a type that saveBitmap refuses.
    EXPECT_STREQ(requiredFileTypeForExportType(-1), "tiff");
    EXPECT_STREQ(requiredFileTypeForExportType(6), "tiff");
}

TEST(SaveBitmap, EachTypeIsWrittenAndReadsBackInItsForm) {
    TemporaryFolder folder;
    auto bitmap = smoothBitmap(24, 16, 3, false, NSCalibratedRGBColorSpace);
    struct Case {
        int type;
        int compression;  // of the TIFF read back; 0 for the other forms
        const char* start;
    };
    // All three TIFF forms start with II, the mark of little-endian byte order, so only the
    // compression read back tells them apart.
    const Case cases[] = {{0, 1, "II"}, {1, 5, "II"}, {2, 6, "II"},
                          {3, 0, "%!PS-Adobe"}, {4, 0, "%!PS-Adobe"}, {5, 0, "\xFF\xD8\xFF"}};
    for (const Case& c : cases) {
        std::string path = folder.file(fileNameWithRequiredType("out" + std::to_string(c.type),
                                                                requiredFileTypeForExportType(c.type)));
        LogCapture log;
        ASSERT_TRUE(saveBitmap(*bitmap, path, c.type)) << c.type;
        EXPECT_TRUE(log.lines().empty());
        Data written;
        ASSERT_TRUE(readFileContents(path, &written));
        // A search backwards from position 0 can match only at the very start, so a later
        // occurrence of the same bytes does not count.
        EXPECT_EQ(bytesText(written).rfind(c.start, 0), 0u) << c.type;
        if (c.compression) {
            auto back = BitmapImageRep::initWithData(written);
            ASSERT_TRUE(back) << c.type;
            int compression = 0;
            float factor = 0;
            back->getCompression(&compression, &factor);
            EXPECT_EQ(compression, c.compression) << c.type;
            EXPECT_EQ(back->pixelsWide(), 24);
        }
        if (c.type == 5) {
            EXPECT_EQ(decodeWithDjpeg(written).width, 24);
        }
        if (c.type == 3) {
            EXPECT_EQ(renderEPS(written, "ppmraw").width, 24);
        }
    }
}

// A failed save leaves the file that was there and says why in one line of the log.
TEST(SaveBitmap, AFailedSaveKeepsTheOldFileAndLogsOneLine) {
    TemporaryFolder folder;
    auto bitmap = smoothBitmap(8, 8, 3, false, NSCalibratedRGBColorSpace);
    std::string path = folder.file("old.tiff");
    const Data old = textBytes("the old picture");
    ASSERT_TRUE(writeFileAtomically(path, old));
    {
        LogCapture log;
        // Type 6 is one past the last export type, so this save fails although the folder can be
        // written.
        EXPECT_FALSE(saveBitmap(*bitmap, path, 6));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos);
    }
    {
        // Type 1 is valid, so here the write itself has to be the step that fails. Where the
        // folder cannot be made read-only the save could succeed, hence the skip.
        ReadOnlyFolder readOnly(folder.path);
        if (!readOnly.made()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
        LogCapture log;
        EXPECT_FALSE(saveBitmap(*bitmap, path, 1));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("cannot write " + path), std::string::npos) << log.lines()[0];
    }
    Data contents;
    ASSERT_TRUE(readFileContents(path, &contents));
    EXPECT_EQ(contents, old);
    // The one entry is old.tiff: neither failed save has left a temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}
