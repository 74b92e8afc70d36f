/*
 * Checks the crash log file: where it lives by default, that reports reach it as well as standard
 * error, and that a later run adds to it. The crashes happen in forked children, and the parent
 * then reads the file they left in a temporary folder.
 */
#include "diagnostics/ChildProcess.h"
#include "diagnostics/CrashLog.h"
#include "diagnostics/QVError.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary folder that lives as long as the object and is removed with all its contents, also
// when an assertion leaves the test early.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "clarivo-crashlog-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a string it may
        // change.
        path = mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(CrashLogFile, ACrashAndAnExceptionReportReachTheFileAsTheyReachTheLog) {
    Folder folder;
    const std::filesystem::path file = folder.path / "state/Clarivo/Crash.log";
    ChildResult crash = runChild([&] {
        // Status 5 tells a log file that could not be set from a crash: the child then exits
        // without a signal and the assertion below stops the test.
        if (!setCrashLogFile(file.string())) _exit(5);
        QVError::setup();
        QVError::catchAllExceptions(false);
        QVError::reportException(std::runtime_error("bad pixel"));
        raise(SIGSEGV);
    });
    ASSERT_TRUE(crash.signaled) << crash.errorOutput;
    const std::string written = contents(file);
    for (const char* line : {"] Caught Exception: std::runtime_error -- bad pixel\n", "\n\nCaught signal #11 \"segmentation violation\"\n",
                             "] Here is the backtrace:\n", "] +[QVError printBacktrace]\n"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
        EXPECT_NE(crash.errorOutput.find(line), std::string::npos) << line;
    }
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second run appends.
    ChildResult second = runChild([&] {
        setCrashLogFile(file.string());
        QVError::setup();
        raise(SIGBUS);
    });
    // The whole text of the first run must still be there in one piece, so neither truncating nor
    // overwriting would pass.
    EXPECT_NE(contents(file).find(written), std::string::npos);
    EXPECT_NE(contents(file).find("\"bus error\""), std::string::npos);
}

TEST(CrashLogFile, LivesInTheUsersStateFolder) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because the pointers from getenv may not survive the setenv calls below.
    const std::string state = oldState ? oldState : "", home = oldHome ? oldHome : "";
    setenv("XDG_STATE_HOME", "/s", 1);
    EXPECT_EQ(defaultCrashLogPath(), "/s/Clarivo/Crash.log");
    setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the desktop does
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(defaultCrashLogPath(), "/home/u/.local/state/Clarivo/Crash.log");
    unsetenv("XDG_STATE_HOME");
    unsetenv("HOME");
    EXPECT_EQ(defaultCrashLogPath(), "");
    if (oldState) setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (oldHome) setenv("HOME", home.c_str(), 1);
}

TEST(CrashLogFile, AFileThatCannotBeOpenedLeavesTheLogAlone) {
    // Folders cannot be created under /proc, so opening fails whatever rights the test runs with.
    EXPECT_FALSE(setCrashLogFile("/proc/clarivo/Crash.log"));
    EXPECT_TRUE(setCrashLogFile(""));
}
