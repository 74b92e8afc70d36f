#include "platform/foundation/SaveAsName.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "TemporaryFolder.h"

TEST(SaveAsName, ATypedNameWithoutTheRequiredExtensionGetsIt) {
    struct Case {
        const char* name;
        const char* type;
        const char* expected;
    };
    const Case cases[] = {
        {"/p/a", "tiff", "/p/a.tiff"},
        {"/p/a.tiff", "tiff", "/p/a.tiff"},
        {"/p/a.jpg", "tiff", "/p/a.jpg.tiff"},  // another extension is part of the name
        {"/p/a.TIFF", "tiff", "/p/a.TIFF.tiff"},  // a plain Save would not read it back as TIFF
        {"/p/a.tiff", "jpg", "/p/a.tiff.jpg"},
        {"/p.eps/a", "eps", "/p.eps/a.eps"},
        {"/p/atiff", "tiff", "/p/atiff.tiff"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileNameWithRequiredType(c.name, c.type), c.expected) << c.name;
}

TEST(SaveAsName, TheTypedNameLandsInTheFolderUnlessItIsAbsolute) {
    struct Case {
        const char* directory;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"/p", "a", "/p/a.jpg"},           {"/p", "/q/a.jpg", "/q/a.jpg"}, {"/p", "../q/./a", "/q/a.jpg"},
        {"/p", "sub/.hidden", "/p/sub/.hidden.jpg"}, {"/p/", "a b.jpg", "/p/a b.jpg"},
    };
    for (const Case& c : cases) {
        const auto name = SaveAsName::complete(c.directory, c.typed, "jpg");
        ASSERT_TRUE(name) << c.typed;
        EXPECT_EQ(name->path(), c.expected);
        EXPECT_FALSE(name->asksBeforeReplacing()) << c.typed;  // nothing there
    }
    // No file has these names.
    for (const std::string& typed : {std::string(), std::string("a\0b", 3)})
        EXPECT_FALSE(SaveAsName::complete("/p", typed, "jpg")) << typed.size();
    EXPECT_FALSE(SaveAsName::complete(std::string("/p\0/q", 5), "a", "jpg"));
}

// Something is at the completed name: the dialog asked only about the name typed, so here the
// user must be asked, whatever the typed name looks like.
TEST(SaveAsName, AsksWhenTheCompletedNameIsTakenAndTheDialogCouldNotHaveAsked) {
    TemporaryFolder folder;
    for (const char* name : {".hidden.jpg", "a.tiff.jpg", "b.jpg", "dir.jpg"}) std::ofstream(folder.file(name)) << "kept";
    std::filesystem::remove(folder.file("dir.jpg"));
    std::filesystem::create_directory(folder.file("dir.jpg"));
    std::filesystem::create_symlink(folder.file("nowhere"), folder.file("dangling.jpg"));
    struct Case {
        const char* typed;
        bool asks;
    };
    const Case cases[] = {
        {".hidden", true},     // a dot-file has no extension to the library
        {"a.tiff", true},      // another extension
        {"b", true},           // none: the real dialog adds it and asks itself, an answerer does not
        {"b.jpg", false},      // the dialog asked about this very name
        {"dir", true},         // a folder is something too
        {"dangling", true},    // so is a link to nothing
        {"c", false},
    };
    for (const Case& c : cases) {
        const auto name = SaveAsName::complete(folder.path.string(), c.typed, "jpg");
        ASSERT_TRUE(name) << c.typed;
        EXPECT_EQ(name->asksBeforeReplacing(), c.asks) << c.typed;
    }
}

// An existence check that fails asks nobody and throws nothing: the save fails with the reason.
TEST(SaveAsName, ANameWhoseCheckFailsIsCompletedWithoutAQuestion) {
    TemporaryFolder folder;
    const std::string long254 = std::string(250, 'n') + ".png";
    auto name = SaveAsName::complete(folder.path.string(), long254, "jpg");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->path(), folder.file(long254 + ".jpg"));  // 258 bytes: too long to check
    EXPECT_FALSE(name->asksBeforeReplacing());

    const std::string closed = folder.file("closed");
    std::filesystem::create_directory(closed);
    std::ofstream(closed + "/x.png.tiff") << "kept";
    ::chmod(closed.c_str(), 0);
    name = SaveAsName::complete(closed, "x.png", "tiff");
    ::chmod(closed.c_str(), 0700);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->path(), closed + "/x.png.tiff");
    // Root enters any folder and sees the file; anyone else cannot tell.
    EXPECT_EQ(name->asksBeforeReplacing(), ::geteuid() == 0);
}
