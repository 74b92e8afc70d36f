/*
 * Checks in forked children what happens after an exception is reported or a signal handler
 * installed. A child sends the state folder to a temporary place, sets an answer for the alert
 * where one is needed, installs the reporting and exits with a code that carries its verdict. The
 * parent turns the way the child ended into one number and compares it, since a failed expectation
 * inside the child would not reach the parent's test results.
 */
#include "app/CrashReporting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "diagnostics/QVError.h"
#include "platform/gui/AlertPanel.h"

// The handlers are process-wide: each case runs in a child of its own.
namespace {

bool inChild = false;

int runInChild(void (*body)()) {
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        inChild = true;
        body();
        // Reached when the body returns without ending the process, as a code no case expects.
        _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Exit codes end at 255, so adding 1000 keeps a death by signal apart: signal 11 gives 1011.
    if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void useTemporaryStateFolder() {
    // mkdtemp writes the chosen letters over the XXXXXX in this string, so it needs a buffer it
    // may change. The variable is set in the child and leaves the parent's environment alone.
    std::string pattern = (std::filesystem::temp_directory_path() / "clarivo-state-XXXXXX").string();
    setenv("XDG_STATE_HOME", mkdtemp(pattern.data()), 1);
}

}  // namespace

// A forked child has lost the parent's other threads and what only they point to, which
// LeakSanitizer would report as leaked when the child exits.
extern "C" int __lsan_is_turned_off() { return inChild; }

TEST(CrashReporting, AnExceptionAsksWithTheProgramsTextsAndContinueGoesOn) {
    const int status = runInChild([] {
        useTemporaryStateFolder();
        AlertPanel::Request seen;
        AlertPanel::setAnswerer([&](const AlertPanel::Request& request) {
            seen = request;
            return AlertPanel::Answer::Default;
        });
        setUpCrashReporting();
        // Continue must let this call return; otherwise the checks below would not run and the
        // code would not be theirs.
        QVError::reportException(std::runtime_error("bad pixel"));
        const bool asExpected = seen.title == "Program Exception" && seen.defaultButton == "Continue" &&
                                seen.alternateButton == "Exit" && seen.otherButton.empty() &&
                                seen.message == exceptionPanelMessage();
        const bool logged = std::filesystem::file_size(std::string(getenv("XDG_STATE_HOME")) + "/Clarivo/Crash.log") > 0;
        _exit(asExpected && logged ? 0 : 2);
    });
    EXPECT_EQ(status, 0);
    const std::string message = exceptionPanelMessage();
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
    EXPECT_EQ(message.rfind("An exception was raised; a program backtrace can be found in  the Console.", 0), 0u);
    EXPECT_NE(message.find(".\n\nPlease submit the backtrace -- together with a desctription of what happened -- to "),
              std::string::npos);
    EXPECT_EQ(message.back(), '.');
}

TEST(CrashReporting, ExitEndsTheProgramWithStatusZeroAndASignalIsHandled) {
    EXPECT_EQ(runInChild([] {
                  useTemporaryStateFolder();
                  AlertPanel::setAnswerer([](const AlertPanel::Request&) { return AlertPanel::Answer::Alternate; });
                  setUpCrashReporting();
                  QVError::reportException(std::runtime_error("bad pixel"));
                  // Exit must not come back from the report; if it does, the child ends with 3
                  // instead of 0.
                  _exit(3);
              }),
              0);
    EXPECT_EQ(runInChild([] {
                  useTemporaryStateFolder();
                  setUpCrashReporting();
                  struct sigaction action {};
                  // A null new action makes this a query: it reads the handler now installed and
                  // changes nothing.
                  sigaction(SIGSEGV, nullptr, &action);
                  _exit(action.sa_handler == SIG_DFL ? 4 : 0);
              }),
              0);
}
