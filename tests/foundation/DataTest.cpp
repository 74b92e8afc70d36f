/*
 * Checks writeFileAtomically and readFileContents on a real file system, mostly by making them
 * fail on purpose. A failed write has to leave the old target as it was and no temporary file
 * beside it, so the tests read the target back and count the entries of its folder. Failures come
 * from a read-only folder, a file size limit, a missing folder, or a folder or pipe in the
 * target's place. Reading has to refuse anything but a regular file, and do so without waiting.
 */
#include "platform/foundation/Data.h"

#include <gtest/gtest.h>

#include "support/PipeWithoutWriter.h"
#include "support/ReadOnlyFolder.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder for one test, removed with its contents at the end of the scope. entries() counts what
// lies directly in it, which is how a forgotten temporary file shows up.
struct TemporaryFolder {
    fs::path path;
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "clarivo-data-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer it is given, so the pattern has to be a
        // writable string.
        path = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The owner's rights come back first, because entries cannot be removed from a folder
        // without write permission. Errors go into ignored, so the destructor does not throw for
        // them.
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(path), {})); }
};

}  // namespace

TEST(AtomicWrite, ReplacesTheFileAndKeepsItsPermissions) {
    TemporaryFolder folder;
    std::string file = (folder.path / "picture.tiff").string();
    ASSERT_TRUE(writeFileAtomically(file, Data{1, 2, 3}));
    // The mode is changed between the two writes, so the second has to carry it over to the new
    // contents.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(file, Data{4, 5}));
    Data back;
    ASSERT_TRUE(readFileContents(file, &back));
    EXPECT_EQ(back, (Data{4, 5}));
    struct stat info{};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.entries(), 1u);
}

TEST(AtomicWrite, ReadOnlyFolderLeavesTheOldFileAndNoTemporary) {
    TemporaryFolder folder;
    std::string file = (folder.path / "old.txt").string();
    ASSERT_TRUE(writeFileAtomically(file, Data{'o', 'l', 'd'}));
    {
        ReadOnlyFolder readOnly(folder.path);
        if (!readOnly.made()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
        EXPECT_FALSE(writeFileAtomically(file, Data{'n', 'e', 'w'}));
    }
    Data back;
    ASSERT_TRUE(readFileContents(file, &back));
    EXPECT_EQ(back, (Data{'o', 'l', 'd'}));
    EXPECT_EQ(folder.entries(), 1u);
}

TEST(AtomicWrite, FullDiskLeavesTheOldFileAndNoTemporary) {
    TemporaryFolder folder;
    std::string file = (folder.path / "old.txt").string();
    ASSERT_TRUE(writeFileAtomically(file, Data{'o', 'l', 'd'}));
    // A file size limit makes the write fail the way a full disk does.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Two bytes are allowed and four are written. Only the soft limit is lowered, so it can be
    // raised again without special rights.
    tiny.rlim_cur = 2;
    setrlimit(RLIMIT_FSIZE, &tiny);
    bool written = writeFileAtomically(file, Data{'n', 'e', 'w', '!'});
    // The limit holds for the whole process, so it and the handler are put back before any check
    // that could write output or leave the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    Data back;
    ASSERT_TRUE(readFileContents(file, &back));
    EXPECT_EQ(back, (Data{'o', 'l', 'd'}));
    EXPECT_EQ(folder.entries(), 1u);
}

TEST(AtomicWrite, FailureToRenameRemovesTheTemporary) {
    TemporaryFolder folder;
    fs::create_directory(folder.path / "taken");  // a folder cannot be replaced by a file
    EXPECT_FALSE(writeFileAtomically((folder.path / "taken").string(), Data{1}));
    EXPECT_EQ(folder.entries(), 1u);
    EXPECT_TRUE(fs::is_directory(folder.path / "taken"));
}

TEST(AtomicWrite, OnlyRegularFilesAreReplacedAndALinkKeepsPointingToTheFileWritten) {
    TemporaryFolder folder;
    const fs::path pipe = folder.path / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A rename over the pipe would succeed and destroy it, so the refusal has to come from looking
    // at what kind of file the target is.
    EXPECT_FALSE(writeFileAtomically(pipe.string(), Data{1}));
    EXPECT_TRUE(fs::is_fifo(pipe));

    const fs::path real = folder.path / "real.tiff", link = folder.path / "link.tiff";
    ASSERT_TRUE(writeFileAtomically(real.string(), Data{1}));
    // The link holds a relative name, which counts from the link's folder and not from the working
    // directory.
    fs::create_symlink("real.tiff", link);
    // Renaming onto the link would turn it into a file and leave real.tiff with its old byte, so
    // both are checked.
    ASSERT_TRUE(writeFileAtomically(link.string(), Data{2, 3}));
    EXPECT_TRUE(fs::is_symlink(link));
    Data back;
    ASSERT_TRUE(readFileContents(real.string(), &back));
    EXPECT_EQ(back, (Data{2, 3}));

    // The kind that counts is that of the file at the end of the link, so a link to a pipe is
    // refused too.
    fs::create_symlink("pipe", folder.path / "to-pipe");
    EXPECT_FALSE(writeFileAtomically((folder.path / "to-pipe").string(), Data{1}));
    EXPECT_TRUE(fs::is_fifo(pipe));
    // The four are the pipe, real.tiff and the two links.
    EXPECT_EQ(folder.entries(), 4u);  // no temporary left behind
}

TEST(AtomicWrite, MissingFolderFails) {
    EXPECT_FALSE(writeFileAtomically("/nonexistent-clarivo/x", Data{1}));
    Data none;
    EXPECT_FALSE(readFileContents("/nonexistent-clarivo/x", &none));
}

TEST(AtomicWrite, NamesUpToTheLongestAllowedAreSaved) {
    TemporaryFolder folder;
    // Linux file systems commonly allow names of 255 bytes, so a temporary name made by adding a
    // suffix to the target's would be too long near that limit. Each length is tried for a new
    // file and for a replacement.
    for (const size_t length : {size_t(248), size_t(249), size_t(252), size_t(255)}) {
        const std::string name = std::string(length - 5, 'n') + ".tiff";
        const std::string file = (folder.path / name).string();
        EXPECT_TRUE(writeFileAtomically(file, Data{1, 2})) << length << " bytes: " << std::strerror(errno);
        EXPECT_TRUE(writeFileAtomically(file, Data{3})) << length << " bytes, replacing";
        Data back;
        EXPECT_TRUE(readFileContents(file, &back) && back == Data{3}) << length;
        fs::remove(file);
        EXPECT_EQ(folder.entries(), 0u) << "a temporary file stays beside a name of " << length << " bytes";
    }
}

TEST(ReadingAFile, APipeADeviceAndAFolderAreRefusedAtOnce) {
    TemporaryFolder folder;
    const fs::path pipe = folder.path / "pipe.tiff";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& path : {pipe, fs::path("/dev/null"), folder.path}) {
        bool read = true;
        // Opening a pipe for reading normally waits for a writer, hence the guard around the call.
        // The flag read starts as true, so a call that never finishes cannot pass for a refusal.
        EXPECT_TRUE(returnsWithoutAWriter(pipe, [&] {
            Data contents;
            read = readFileContents(path.string(), &contents);
        })) << path << " waited";
        EXPECT_FALSE(read) << path;
    }
}
