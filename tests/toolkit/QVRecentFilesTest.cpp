/*
 * Checks the list of recent files kept under one key of a defaults store. Noting a path puts it at
 * the front, removes an older copy and cuts the list to ten; reading filters whatever the store
 * holds. Because the list is read from the store each time, the tests can replace the stored value
 * directly and see the effect at the next call.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/TemporaryFolder.h"
#include "platform/foundation/UserDefaults.h"
#include "toolkit/QVRecentFiles.h"

namespace {

using Files = std::vector<std::string>;

class RecentFiles : public ::testing::Test {
protected:
    // The order of these three matters: the store needs the folder's path and the list needs the
    // store, and destruction runs the other way round.
    TemporaryFolder folder;
    UserDefaults defaults{folder.file("Defaults.plist")};
    QVRecentFiles recent{defaults};
};

}  // namespace

TEST_F(RecentFiles, NewestFirstTenAtMostADuplicateMovesToTheTop) {
    EXPECT_EQ(recent.files(), Files{});
    // Twelve notes for ten places, so the two oldest, 0 and 1, drop out.
    for (int i = 0; i < 12; ++i) recent.noteFile("/p/" + std::to_string(i) + ".tiff");
    EXPECT_EQ(recent.files(), (Files{"/p/11.tiff", "/p/10.tiff", "/p/9.tiff", "/p/8.tiff", "/p/7.tiff", "/p/6.tiff",
                                     "/p/5.tiff", "/p/4.tiff", "/p/3.tiff", "/p/2.tiff"}));
    // The path is already listed, so it only moves: the count stays at ten and the last entry, 2,
    // is not pushed out.
    recent.noteFile("/p/5.tiff");
    const Files files = recent.files();
    EXPECT_EQ(files, (Files{"/p/5.tiff", "/p/11.tiff", "/p/10.tiff", "/p/9.tiff", "/p/8.tiff", "/p/7.tiff",
                            "/p/6.tiff", "/p/4.tiff", "/p/3.tiff", "/p/2.tiff"}));

    // Kept in the defaults file: another store of it reads the same list.
    UserDefaults again(folder.file("Defaults.plist"));
    // The first store is still alive here, so the list must reach the file without waiting for
    // that store to be destroyed.
    EXPECT_EQ(QVRecentFiles(again).files(), files);

    recent.clear();
    EXPECT_EQ(recent.files(), Files{});
}

TEST_F(RecentFiles, AFileThatIsGoneLeavesTheListWhenChosen) {
    const std::string here = folder.file("here.png"), gone = folder.file("gone.png");
    std::ofstream(here) << "x";
    // Noting does not ask whether the file exists; that is found out only by confirmFile, which
    // removes a missing path and returns false.
    recent.noteFile(gone);
    recent.noteFile(here);
    EXPECT_TRUE(recent.confirmFile(here));
    EXPECT_FALSE(recent.confirmFile(gone));
    EXPECT_EQ(recent.files(), Files{here});
}

// A value that is not an array gives an empty list, while in an array bad entries are skipped one
// by one and good ones kept in order. Of duplicates the first stays, and reading stops at ten
// entries. The string with a NUL is built with an explicit length, as it would otherwise end at
// "/a", an acceptable path.
TEST_F(RecentFiles, AHostileDefaultsValueReadsAsNoEntries) {
    PropertyList::Array many;
    for (int i = 0; i < 5000; ++i) many.emplace_back("/many/" + std::to_string(i));
    struct Case {
        const char* what;
        PropertyList value;
        Files files;
    } cases[] = {
        {"a string", PropertyList("/a.tiff"), {}},
        {"a dictionary", PropertyList::dictionaryOf({{"/a.tiff", "/b.tiff"}}), {}},
        {"entries of other kinds",
         PropertyList::arrayOf({PropertyList::arrayOf({"/x"}), PropertyList(Data{'/', 'y'}), "/a.tiff"}),
         {"/a.tiff"}},
        {"empty, relative and parent-relative paths", PropertyList::arrayOf({"", "a.tiff", "../b.tiff", "~/c", "/d"}),
         {"/d"}},
        {"a NUL inside", PropertyList::arrayOf({std::string("/a\0/etc/passwd", 15), "/e"}), {"/e"}},
        {"a path longer than any", PropertyList::arrayOf({"/" + std::string(70000, 'x'), "/f"}), {"/f"}},
        {"duplicates", PropertyList::arrayOf({"/g", "/h", "/g"}), {"/g", "/h"}},
        {"thousands", PropertyList(many), {"/many/0", "/many/1", "/many/2", "/many/3", "/many/4", "/many/5",
                                           "/many/6", "/many/7", "/many/8", "/many/9"}},
    };
    for (const Case& c : cases) {
        defaults.setObject(c.value, "RecentFiles");
        EXPECT_EQ(recent.files(), c.files) << c.what;
    }
    // Noting a file over a hostile value starts a sound list.
    defaults.setObject(PropertyList("junk"), "RecentFiles");
    // The unusable value is replaced by a list of this one path. The relative path after it is
    // ignored and leaves the list as it is.
    recent.noteFile("/new.tiff");
    recent.noteFile("relative.tiff");
    EXPECT_EQ(recent.files(), Files{"/new.tiff"});
}
