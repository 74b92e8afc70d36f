// clarivo-cli against the file system's hard cases: pipes, a file-size limit, and what a save
// asks of the disk (observed through strace).
#include <sys/stat.h>

#include <algorithm>

#include "cli/CliFixture.h"
#include "engine/CompactBitmap.h"

namespace {

class FileSystemCli : public CliFixture {
protected:
    // A picture of noise, which no compression makes much smaller.
    std::string writeNoise(const std::string& name, int width, int height) {
        auto picture = CompactBitmap::initWithPixelSize(width, height);
        uint32_t state = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 3 * width; ++x) {
                state = state * 1103515245u + 12345u;
                picture->bitmapData()[y * picture->bytesPerRow() + x] = uint8_t(state >> 23);
            }
        return write(name, picture->TIFFRepresentationUsingCompression(1, 0));
    }
};

TEST_F(FileSystemCli, ANamedPipeIsRefusedAtOnce) {
    const std::string pipe = path("pipe.tiff");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string in = writeNoise("in.tiff", 4, 4);
    const std::vector<std::vector<std::string>> cases = {
        {"info", pipe}, {"export", "--type", "1", pipe, path("out.tiff")}};
    for (const auto& arguments : cases) {
        std::vector<std::string> limited{"30", CLARIVO_CLI};
        limited.insert(limited.end(), arguments.begin(), arguments.end());
        const Outcome r = run("timeout", limited);  // 124 when it waited for a writer
        EXPECT_EQ(r.status, 1) << joined(arguments) << "\n" << r.err;
        EXPECT_EQ(countLines(r.err), 1) << r.err;
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"in.tiff", "pipe.tiff"}));
}

TEST_F(FileSystemCli, AFileSizeLimitFailsTheSaveWithItsReasonAndLeavesTheOldFile) {
    const std::string in = writeNoise("in.tiff", 200, 150);
    write("out.tiff", Data{'o', 'l', 'd'});
    for (const char* type : {"0", "1", "3", "5"}) {
        const Outcome r = run("prlimit", {"--fsize=8192", CLARIVO_CLI, "export", "--type", type, in, path("out.tiff")});
        EXPECT_EQ(r.status, 1) << "type " << type << ": " << r.err;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_EQ(contents(path("out.tiff")), "old");
        EXPECT_EQ(files(), (std::vector<std::string>{"in.tiff", "out.tiff"})) << "type " << type;
    }
}

// The calls that make a save durable, in the order made: the bytes handed to the disk while
// they are written, the file flushed before the rename, the folder after it; and the cached
// pages of the file replaced let go of.
TEST_F(FileSystemCli, ASaveFlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
    const std::string in = writeNoise("in.tiff", 1800, 1700);  // above the 8 MiB of a writeback run
    const std::string out = write("out.tiff", Data(2 << 20, 7));
    const std::string trace = path("trace");
    // LeakSanitizer cannot run under ptrace.
    const Outcome r = run("env", {"ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-y", "-qq", "-o", trace, "-e",
                                  "trace=fsync,rename,renameat,renameat2,sync_file_range,fadvise64",
                                  CLARIVO_CLI, "export", "--type", "0", in, out});
    if (r.status != 0 && r.err.rfind("strace: ", 0) == 0) GTEST_SKIP() << "strace cannot trace here: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> calls;
    std::istringstream lines(contents(trace));
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    fs::remove(trace);

    // The first call whose line holds all the fragments; -1 for none.
    auto first = [&](const std::vector<std::string>& fragments) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (std::all_of(fragments.begin(), fragments.end(),
                            [&](const std::string& f) { return calls[i].find(f) != std::string::npos; }))
                return long(i);
        return -1L;
    };
    const std::string temporary = "<" + folder.string() + "/.clarivo-";
    const long writeback = first({"sync_file_range(", temporary, "SYNC_FILE_RANGE_WRITE"});
    const long flush = first({"fsync(", temporary, ") = 0"});
    const long rename = first({"rename", "/.clarivo-", "out.tiff\") = 0"});
    const long folderFlush = first({"fsync(", "<" + folder.string() + ">) = 0"});
    const long dropped = first({"fadvise64(", "<" + out + ">, 0, 0, POSIX_FADV_DONTNEED"});
    std::string shown;
    for (const std::string& call : calls) shown += call + "\n";
    EXPECT_GE(writeback, 0) << shown;
    EXPECT_LT(writeback, flush) << shown;
    EXPECT_LT(flush, rename) << shown;
    EXPECT_LT(rename, folderFlush) << shown;
    EXPECT_GE(dropped, 0) << shown;
    EXPECT_EQ(contents(out), contents(in)) << "the saved file is not the picture's uncompressed TIFF";
}

}  // namespace
