/*
 * Checks ClipboardPasteboard against the application's own QClipboard: what one side declares is
 * read back through the other. Types are declared first and their bytes come later, either from
 * setData or from the owner when somebody reads, and CountingOwner counts these requests and the
 * times it was replaced.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include "platform/gui/ClipboardPasteboard.h"

namespace {

// Gives the same three bytes for whatever type is asked, by calling setData back on the pasteboard
// during the request.
struct CountingOwner : PasteboardOwner {
    int asked = 0, replaced = 0;
    void provideDataForType(Pasteboard& pasteboard, const std::string& type) override {
        ++asked;
        pasteboard.setData(Data{'t', 'i', 'f'}, type);
    }
    void pasteboardChangedOwner(Pasteboard&) override { ++replaced; }
};

}  // namespace

TEST(ClipboardPasteboard, DeclaredTypesReachTheClipboardAndTheOwnerIsAskedOnceOnFirstRead) {
    ClipboardPasteboard pasteboard;
    CountingOwner owner;
    const int count = pasteboard.declareTypes({"image/tiff"}, &owner);
    EXPECT_EQ(pasteboard.changeCount(), count);
    // Declaring passes on only the names of the types; no bytes are made yet.
    EXPECT_EQ(owner.asked, 0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList{"image/tiff"});
    EXPECT_EQ(data->data("image/tiff"), QByteArray("tif"));  // as another program reads it
    EXPECT_EQ(pasteboard.dataForType("image/tiff"), (Data{'t', 'i', 'f'}));
    // The read through the clipboard made the bytes, and the pasteboard's own read reused them.
    EXPECT_EQ(owner.asked, 1);
    EXPECT_FALSE(pasteboard.setData(Data{1}, "text/plain"));  // not declared
    EXPECT_FALSE(pasteboard.dataForType("text/plain"));

    // Someone else's contents replace ours: the owner hears it and is asked no more.
    auto* other = new QMimeData;
    other->setText("words");
    // The clipboard takes ownership of other, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(other);
    EXPECT_EQ(owner.replaced, 1);
    EXPECT_EQ(pasteboard.types(), std::vector<std::string>{"text/plain"});
    const std::optional<Data> text = pasteboard.dataForType("text/plain");
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->end()), "words");
    EXPECT_FALSE(pasteboard.dataForType("image/tiff"));
}

TEST(ClipboardPasteboard, DataSetAtOnceNeedsNoOwner) {
    ClipboardPasteboard pasteboard;
    // With no owner there is nobody to ask, so a type without data stays empty when read.
    pasteboard.declareTypes({"image/tiff", "image/png"}, nullptr);
    EXPECT_TRUE(pasteboard.setData(Data{1, 2, 3}, "image/png"));
    EXPECT_EQ(pasteboard.types(), (std::vector<std::string>{"image/tiff", "image/png"}));
    EXPECT_EQ(pasteboard.dataForType("image/png"), (Data{1, 2, 3}));
    EXPECT_FALSE(pasteboard.dataForType("image/tiff"));  // declared, never given
}
