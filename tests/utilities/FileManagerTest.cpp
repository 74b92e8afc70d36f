/*
 * Checks the creation of directory paths, the listing of a directory with and without a filter,
 * and the test for image file names. Tests work in temporary folders; two of them change the
 * current directory or HOME, which belong to the whole process, and put them back before checking
 * results. The listing fixture builds one tree with files, a directory, a link to it and a
 * dangling link, so that each test can show how links are followed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "TemporaryFolder.h"
#include "utilities/QVFileManager.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

TEST(FileManager, CreatesEveryMissingDirectory) {
    TemporaryFolder folder;
    QVFileManager& manager = QVFileManager::defaultManager();
    // Doubled and trailing slashes are passed over rather than read as empty names.
    EXPECT_TRUE(manager.createDirectoriesAtPath(folder / "a/b//c/"));
    EXPECT_TRUE(fs::is_directory(folder / "a/b/c"));
    EXPECT_TRUE(manager.createDirectoriesAtPath(folder / "a/b/c"));  // all there already
    // The root exists, so there is nothing to make and that counts as success; an empty path names
    // nothing and fails.
    EXPECT_TRUE(manager.createDirectoriesAtPath("/"));
    EXPECT_FALSE(manager.createDirectoriesAtPath(""));
}

TEST(FileManager, StopsAtAComponentThatIsNotADirectory) {
    // Each case puts something different at "a". The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    const struct {
        const char* name;
        void (*prepare)(const TemporaryFolder&);
        bool created;
    } cases[] = {
        {"plain file", [](const TemporaryFolder& f) { f.file("a"); }, false},
        {"link to a file", [](const TemporaryFolder& f) { fs::create_symlink(f.file("target"), f / "a"); },
         false},
        {"dangling link", [](const TemporaryFolder& f) { fs::create_symlink(f / "nowhere", f / "a"); },
         false},
        {"link to a directory",
         [](const TemporaryFolder& f) { fs::create_directory_symlink(f.folder("target"), f / "a"); }, true},
    };
    for (const auto& c : cases) {
        // A new folder for each case, because they all use the name "a".
        TemporaryFolder folder;
        c.prepare(folder);
        EXPECT_EQ(QVFileManager::defaultManager().createDirectoriesAtPath(folder / "a/b/c"), c.created)
            << c.name;
        EXPECT_EQ(fs::is_directory(folder / "a/b"), c.created) << c.name;  // nothing made below
        // The last component itself.
        EXPECT_EQ(QVFileManager::defaultManager().createDirectoriesAtPath(folder / "a"), c.created)
            << c.name;
    }
}

TEST(FileManager, RelativePathsStartAtTheCurrentDirectory) {
    TemporaryFolder folder;
    const fs::path saved = fs::current_path();
    fs::current_path(folder.path());
    bool created = QVFileManager::defaultManager().createDirectoriesAtPath("x/y");
    // Restored before the checks, so the folder's removal does not take away the current
    // directory.
    fs::current_path(saved);
    EXPECT_TRUE(created);
    EXPECT_TRUE(fs::is_directory(folder / "x/y"));
}

TEST(FileManager, ExpandsATildeWhenCreating) {
    TemporaryFolder folder;
    const char* home = std::getenv("HOME");
    // A copy is needed, because setenv may invalidate the text that getenv pointed to. The pointer
    // itself is still used below to tell an unset HOME from an empty one.
    const std::string saved = home ? home : "";
    setenv("HOME", folder.path().c_str(), 1);
    bool created = QVFileManager::defaultManager().createDirectoriesAtPath("~/made/here");
    if (home) setenv("HOME", saved.c_str(), 1); else unsetenv("HOME");
    EXPECT_TRUE(created);
    EXPECT_TRUE(fs::is_directory(folder / "made/here"));
}

// Refuses directories and notes what it was asked.
class PlainFilesOnly : public QVFileFilter {
public:
    bool isOkFile(const std::string& path, bool isDirectory) override {
        asked.push_back(path + (isDirectory ? " dir" : " file"));
        return !isDirectory;
    }
    Names asked;
};

class Listing : public ::testing::Test {
protected:
    void SetUp() override {
        folder.file("list/b.txt");
        folder.file("list/a.tiff");
        folder.folder("list/sub");
        // The target is never made, so this link leads nowhere and must be missing from the
        // listings.
        fs::create_symlink(folder / "gone", folder / "list/dangling");
        fs::create_directory_symlink(folder / "list/sub", folder / "list/subLink");
    }
    // The filter is a local of the test body and is gone by now, so the manager must not keep its
    // address.
    void TearDown() override { manager.setFilter(nullptr); }

    TemporaryFolder folder;
    QVFileManager manager;
};

TEST_F(Listing, ListsExistingNamesWithoutAFilter) {
    // Names come sorted and without their directory. The link to a directory is listed; the
    // dangling one is not.
    EXPECT_EQ(manager.filesAtPath(folder / "list"), (Names{"a.tiff", "b.txt", "sub", "subLink"}));
}

TEST_F(Listing, FilterSeesFullPathsAndDecides) {
    PlainFilesOnly filter;
    manager.setFilter(&filter);
    EXPECT_EQ(manager.filesAtPath(folder / "list"), (Names{"a.tiff", "b.txt"}));
    const std::string list = folder / "list";
    // The filter is asked in sorted order, and a link is described by its target, so subLink
    // counts as a directory. The dangling link is dropped before the filter is asked.
    EXPECT_EQ(filter.asked, (Names{list + "/a.tiff file", list + "/b.txt file", list + "/sub dir",
                                   list + "/subLink dir"}));
}

TEST_F(Listing, MissingDirectoryListsNothing) {
    EXPECT_TRUE(manager.filesAtPath(folder / "missing").empty());
    // The old entry shows that the result is emptied even when there is no directory to read.
    std::vector<std::string> files{"stale"};
    manager.getFiles(&files, folder / "missing");
    EXPECT_TRUE(files.empty());
}

TEST_F(Listing, IsDirectoryNamed) {
    const std::string list = folder / "list";
    EXPECT_TRUE(manager.isDirectoryNamed("sub", list));
    EXPECT_TRUE(manager.isDirectoryNamed("subLink", list));
    EXPECT_FALSE(manager.isDirectoryNamed("a.tiff", list));
    // The link is followed, and as nothing is at its end the answer is the same as for an absent
    // name.
    EXPECT_FALSE(manager.isDirectoryNamed("dangling", list));
    EXPECT_FALSE(manager.isDirectoryNamed("absent", list));
    EXPECT_EQ(QVFileManager::pathSeparator(), "/");
}

TEST(FileManager, IsFilterableToImage) {
    const struct {
        const char* path;
        bool filterable;
    } cases[] = {
        {"/pictures/a.tiff", true}, {"b.JPG", true},   {"c.eps", true},
        {"d.pdf", true},            {"e.txt", false},  {"tiff", false},
        {"/x.png/readme", false},   {".png", false},   {"f.", false},
    };
    // Case does not matter, and the extension must belong to the last component: the dot in
    // /x.png/readme does not count. A leading dot alone makes a hidden name rather than an
    // extension, and "f." has an empty one.
    for (const auto& c : cases) EXPECT_EQ(isFilterableToImage(c.path), c.filterable) << c.path;
}

}  // namespace
