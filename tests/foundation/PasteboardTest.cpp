/*
 * Exercises a pasteboard whose owner may promise types first and deliver the bytes when a reader
 * asks. RecordingOwner notes each request and each loss of ownership, so the tests can tell when
 * the owner was called and how often. The second test covers replacing the contents and storing
 * data directly.
 */
#include "platform/foundation/MemoryPasteboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Provides a few bytes per type on request and remembers what it was asked.
class RecordingOwner : public PasteboardOwner {
public:
    std::vector<std::string> asked;
    int lostOwnership = 0;
    // Makes the owner read the type back in the middle of providing it.
    bool readBack = false;

    void provideDataForType(Pasteboard& pasteboard, const std::string& type) override {
        asked.push_back(type);
        if (readBack) {
            // Nothing has been set for the type yet, so the read gives nothing, and it must not
            // call this method again.
            EXPECT_FALSE(pasteboard.dataForType(type));  // no endless asking
        }
        // Other types, such as text/plain, are noted in asked but get no data.
        if (type == "image/tiff") pasteboard.setData(Data{'I', 'I', 42, 0}, type);
        if (type == "application/x-clarivo-action")
            pasteboard.setPropertyList(PropertyList::arrayOf({"{\n    ActionTitle = \"Sharp\";\n}\n"}), type);
    }
    void pasteboardChangedOwner(Pasteboard&) override { ++lostOwnership; }
};

}  // namespace

TEST(MemoryPasteboard, AsksTheOwnerOnceWhenAReaderFirstWantsAType) {
    MemoryPasteboard pasteboard;
    RecordingOwner owner;
    owner.readBack = true;
    int count = pasteboard.declareTypes({"image/tiff", "application/x-clarivo-action", "text/plain"}, &owner);
    EXPECT_EQ(count, pasteboard.changeCount());
    EXPECT_TRUE(owner.asked.empty()) << "declaring asks for nothing";

    EXPECT_EQ(pasteboard.dataForType("image/tiff"), (Data{'I', 'I', 42, 0}));
    EXPECT_EQ(pasteboard.dataForType("image/tiff"), (Data{'I', 'I', 42, 0}));
    EXPECT_FALSE(pasteboard.dataForType("text/plain")) << "the owner gave nothing";
    EXPECT_FALSE(pasteboard.dataForType("text/plain"));
    EXPECT_FALSE(pasteboard.dataForType("text/uri-list")) << "not declared";
    // Each type was read twice but asked for once, even text/plain, which the owner left empty.
    // The undeclared text/uri-list never reached the owner.
    EXPECT_EQ(owner.asked, (std::vector<std::string>{"image/tiff", "text/plain"}));

    std::optional<PropertyList> action = pasteboard.propertyListForType("application/x-clarivo-action");
    ASSERT_TRUE(action);
    EXPECT_EQ(*action, PropertyList::arrayOf({"{\n    ActionTitle = \"Sharp\";\n}\n"}));
}

TEST(MemoryPasteboard, ANewDeclarationReplacesContentsAndOwner) {
    MemoryPasteboard pasteboard;
    RecordingOwner first, second;
    // A type declared twice is listed once.
    int before = pasteboard.declareTypes({"image/tiff", "image/tiff"}, &first);
    EXPECT_EQ(pasteboard.types(), std::vector<std::string>{"image/tiff"});
    EXPECT_FALSE(pasteboard.setData(Data{1}, "text/plain")) << "undeclared types take no data";
    int after = pasteboard.declareTypes({"text/uri-list", "text/plain"}, &second);
    EXPECT_GT(after, before);
    EXPECT_EQ(first.lostOwnership, 1);
    // The order of the argument decides: image/tiff is no longer declared, so text/plain wins
    // although text/uri-list was declared before it.
    EXPECT_EQ(pasteboard.availableTypeFromArray({"image/tiff", "text/plain", "text/uri-list"}), "text/plain");
    EXPECT_FALSE(pasteboard.availableTypeFromArray({"image/tiff"}));

    ASSERT_TRUE(pasteboard.setString("file:///tmp/a%20b.tiff\r\n", "text/uri-list"));
    EXPECT_EQ(pasteboard.stringForType("text/uri-list"), "file:///tmp/a%20b.tiff\r\n");
    EXPECT_TRUE(second.asked.empty()) << "data set at once needs no owner";
    // Any string can be stored; it is reading it as a property list that fails.
    ASSERT_TRUE(pasteboard.setString("{ unterminated", "text/plain"));
    EXPECT_FALSE(pasteboard.propertyListForType("text/plain"));
}
