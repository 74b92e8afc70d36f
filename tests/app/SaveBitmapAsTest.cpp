/*
 * Exercises saving a bitmap through a save panel, from the proposed folder, name and type to the
 * bytes on disk. Scripted answerers stand in for the person: one picks a path and filter and
 * records the request, another confirms replacing a file. The function under test returns the path
 * it wrote, or nothing when there is no bitmap, the panel is dismissed or the write fails. The
 * tests then read the file or the captured log to tell these outcomes apart.
 */
#include "app/SaveBitmapAs.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/CompactBitmap.h"
#include "foundation/TemporaryFolder.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"
#include "platform/gui/AlertPanel.h"
#include "platform/gui/SavePanel.h"
#include "platform/image/BitmapImageRep.h"
#include "support/ReadOnlyFolder.h"

namespace {

class SaveBitmapAsTest : public ::testing::Test {
protected:
    void SetUp() override {
        bitmap_ = CompactBitmap::initWithPixelSize(5, 3);
        // Fills 15 bytes a row, three for each of 5 pixels, stepping by bytesPerRow because rows
        // may be padded. Values wrap at 256: the last byte is 17 · 14 + 60 · 2 = 358, stored as
        // 102.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 15; ++x) bitmap_->bitmapData()[y * bitmap_->bytesPerRow() + x] = static_cast<uint8_t>(17 * x + 60 * y);
        // A file the answer's extension leads to is replaced.
        AlertPanel::setAnswerer([](const AlertPanel::Request&) { return AlertPanel::Answer::Default; });
    }
    // Both answerers are static, and the save panel's captures this fixture, so neither may
    // outlive the test.
    void TearDown() override {
        SavePanel::setAnswerer({});
        AlertPanel::setAnswerer({});
    }
    // The person types the name and picks the filter.
    void answer(const std::string& path, int filter) {
        SavePanel::setAnswerer([this, path, filter](const SavePanel::Request& request) {
            requests_.push_back(request);
            return std::optional<SavePanel::Answer>(SavePanel::Answer{path, filter});
        });
    }
    std::string file(const std::string& name) const { return temporary_.file(name); }

    TemporaryFolder temporary_;
    // Refers into temporary_ and therefore has to be declared after it.
    const std::filesystem::path& folder_ = temporary_.path;
    std::shared_ptr<CompactBitmap> bitmap_;
    std::vector<SavePanel::Request> requests_;
};

}  // namespace

TEST_F(SaveBitmapAsTest, EachOfTheSixTypesIsWrittenUnderItsExtensionAndReadsBack) {
    SavePanel panel("Save As", exportFileTypes());
    // Indexed by type, which is also the filter number the answer picks. The typed name has no
    // extension; the chosen type supplies it.
    const char* expected[] = {"picture.tiff", "picture.tiff", "picture.tiff", "picture.eps", "picture.eps", "picture.jpg"};
    const int compressions[] = {1, 5, 6};
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        std::filesystem::remove(folder_ / expected[type]);  // nothing to ask about
        answer(file("picture"), type);
        // The name passed here is only a proposal: the file has to appear under the answered name,
        // not as x.tiff.
        const auto saved = saveBitmapAs(panel, bitmap_.get(), file("x.tiff"), -1);
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, file(expected[type]));
        Data written;
        ASSERT_TRUE(readFileContents(*saved, &written));
        // The two EPS types are checked by their opening characters and not read back as bitmaps.
        if (type == 3 || type == 4) {
            EXPECT_EQ(std::string(written.begin(), written.begin() + 10), "%!PS-Adobe");
            continue;
        }
        auto back = BitmapImageRep::initWithData(written);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pixelsWide(), 5);
        EXPECT_EQ(back->pixelsHigh(), 3);
        // Ends the check of the JPEG file at its size, and keeps the index below within the three
        // entries of compressions.
        if (type > 2) continue;
        int compression = 0;
        float factor = 0;
        back->getCompression(&compression, &factor);
        EXPECT_EQ(compression, compressions[type]);
        // Types 0 and 1 have to return the exact pixels; type 2 is held only to its size and
        // compression.
        if (type < 2) {
            auto store = CompactBitmap::initWithBitmap(back.get());
            ASSERT_TRUE(store);
            // Compares the 15 pixel bytes of each row and leaves out padding, which may differ
            // between the two bitmaps.
            for (int y = 0; y < 3; ++y)
                EXPECT_EQ(std::memcmp(store->bitmapData() + y * store->bytesPerRow(),
                                      bitmap_->bitmapData() + y * bitmap_->bytesPerRow(), 15), 0);
        }
    }
}

TEST_F(SaveBitmapAsTest, ThePanelProposesTheDocumentsFolderNameAndPlainSaveType) {
    SavePanel panel("Save As", exportFileTypes());
    answer(file("a"), 5);
    // The path is split into folder and bare name for the proposal. The answer leads to the
    // temporary folder, so nothing is written to /pictures.
    ASSERT_TRUE(saveBitmapAs(panel, bitmap_.get(), "/pictures/holiday.jpg", 5));
    EXPECT_EQ(requests_.back().directory, "/pictures");
    EXPECT_EQ(requests_.back().proposedName, "holiday");
    EXPECT_EQ(requests_.back().selectedFilter, 5);

    // A document from the clipboard: its title as the name, the panel's last folder.
    ASSERT_TRUE(saveBitmapAs(panel, bitmap_.get(), "Clipboard Picture", -1));
    // This depends on the save before it, whose answer made the temporary folder the panel's last
    // one. The type -1 selects filter 1.
    EXPECT_EQ(requests_.back().directory, folder_.string());
    EXPECT_EQ(requests_.back().proposedName, "Clipboard Picture");
    EXPECT_EQ(requests_.back().selectedFilter, 1);

    // Without a pixel store the type is preselected and nothing is shown.
    const size_t shown = requests_.size();
    EXPECT_FALSE(saveBitmapAs(panel, nullptr, "/pictures/x.eps", 3));
    EXPECT_EQ(requests_.size(), shown);
    EXPECT_EQ(panel.requiredFileType(), "eps");

    // An empty answer is a dismissed panel.
    SavePanel::setAnswerer([](const SavePanel::Request&) { return std::optional<SavePanel::Answer>(); });
    EXPECT_FALSE(saveBitmapAs(panel, bitmap_.get(), "/pictures/x.eps", 3));
    EXPECT_FALSE(std::filesystem::exists(file("x.eps")));
}

TEST_F(SaveBitmapAsTest, AFailedSaveKeepsTheOldFileAndAnswersNothing) {
    const std::string old = file("kept.tiff");
    ASSERT_TRUE(writeFileAtomically(old, "old", 3));
    SavePanel panel("Save As", exportFileTypes());
    answer(old, 1);
    // The folder is closed only after the old file is in it. The alert answerer agrees to replace
    // the file, so the save fails at the folder and not for want of consent.
    ReadOnlyFolder readOnly(folder_);
    if (!readOnly.made()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    LogCapture log;
    EXPECT_FALSE(saveBitmapAs(panel, bitmap_.get(), old, 1));
    EXPECT_EQ(log.lines().size(), 1u);
    Data contents;
    ASSERT_TRUE(readFileContents(old, &contents));
    EXPECT_EQ(contents, (Data{'o', 'l', 'd'}));
}

// The file's existence cannot be checked: the save fails as any failed save does, with the
// reason in the log, and nothing is thrown.
TEST_F(SaveBitmapAsTest, ANameWhoseExistenceCannotBeCheckedFailsWithTheReason) {
    const std::string closed = file("closed");
    std::filesystem::create_directory(closed);
    struct Case {
        std::string typed;
        const char* reason;
    };
    // The new extension is added after the typed one: 250 + 4 + 5 = 259 bytes, above the 255 Linux
    // allows in a name. Put in place of ".png" it would give 255 and just fit.
    std::vector<Case> cases{{std::string(250, 'n') + ".png", "File name too long"}};  // 259 bytes with ".tiff"
    if (::geteuid() != 0) cases.push_back({closed + "/x.png", "Permission denied"});  // root enters anything
    ::chmod(closed.c_str(), 0);
    SavePanel panel("Save As", exportFileTypes());
    for (const Case& c : cases) {
        answer(c.typed, 1);
        // Each case has its own capture, so the count of one line belongs to that case alone.
        LogCapture log;
        EXPECT_FALSE(saveBitmapAs(panel, bitmap_.get(), file("x.tiff"), 1));
        ASSERT_EQ(log.lines().size(), 1u) << c.reason;
        EXPECT_TRUE(log.contains("Cannot save")) << log.lines()[0];
        EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0];
    }
    ::chmod(closed.c_str(), 0700);
}
