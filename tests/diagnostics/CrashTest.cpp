/*
 * Crashes forked children in different ways and checks what they wrote to standard error and how
 * they ended. Each case calls setup inside the child, so the test process keeps its own signal
 * actions. The common rule is that a report appears exactly once and the process then still ends
 * by the original signal, or by SIGABRT for an uncaught exception. The last test covers the one
 * path that ends in a normal exit, chosen in the alert.
 */
#include "diagnostics/ChildProcess.h"
#include "diagnostics/QVError.h"
#include "diagnostics/QVException.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <unistd.h>

// Each child installs the handlers itself, after the sanitizers installed theirs, so the
// crash reaches handle_signal. The sanitizers' own abort handling is off by default.

namespace {

// Moves on by one character after a match, so overlapping matches count too. An exact count is
// needed because a report printed twice is also a failure.
int occurrences(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

__attribute__((noinline)) void writeToAWildAddress() {
    // Being volatile, the address is unknown to the compiler, which therefore cannot treat the
    // write as one to a constant bad address.
    volatile uintptr_t address = 16;  // not null: the sanitizers would report a null write themselves
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Read anew in each call, so the compiler cannot prove that the recursion has no end.
volatile bool deeper = true;

__attribute__((noipa)) int descendForever(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    // Adding frame[0] after the call keeps this from being a tail call, which would become a loop
    // and never use up the stack. The volatile buffer makes each frame at least 256 bytes.
    return deeper ? descendForever(depth + 1) + frame[0] : 0;
}

__attribute__((noinline)) void throwUncaught(bool raised) {
    // raise throws by itself, so the second throw is reached only when raised is false.
    if (raised) QVException("NSGenericException", "raised and lost").raise();
    throw std::runtime_error("thrown and lost");
}

// No handler above it: leaving a noexcept function ends in std::terminate.
void throwPastNoexcept(bool raised) noexcept { throwUncaught(raised); }

}  // namespace

TEST(Crash, ASignalIsReportedWithABacktraceAndThenEndsTheProcess) {
    struct Case { const char* name; int signal; const char* text; void (*crash)(); };
    const Case cases[] = {
        {"wild write", SIGSEGV, "segmentation violation", writeToAWildAddress},
        {"stack overflow", SIGSEGV, "segmentation violation", [] { descendForever(0); }},
        {"abort", SIGABRT, "IOT instruction", [] { std::abort(); }},
        {"raise", SIGBUS, "bus error", [] { raise(SIGBUS); }},
        {"raise", SIGFPE, "floating point exception", [] { raise(SIGFPE); }},
        // Sent from outside: returning from the handler alone would not end the process.
        {"kill", SIGQUIT, "quit", [] { kill(getpid(), SIGQUIT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult child = runChild([&] {
            QVError::setup();
            QVError::setErrorHeaderString("Clarivo 0.1");
            c.crash();
        });
        EXPECT_TRUE(child.signaled) << child.errorOutput;
        // The handler must not swallow the signal or replace it with an exit status: whoever
        // started the program sees the real cause.
        EXPECT_EQ(child.signal, c.signal) << child.errorOutput;
        std::string report = "\n\nCaught signal #" + std::to_string(c.signal) + " \"" + c.text + "\"\n";
        EXPECT_EQ(occurrences(child.errorOutput, report), 1) << child.errorOutput;
        EXPECT_EQ(occurrences(child.errorOutput, "] Here is the backtrace:\n"), 1) << child.errorOutput;
        EXPECT_EQ(occurrences(child.errorOutput, "] Clarivo 0.1\n"), 1) << child.errorOutput;
        EXPECT_NE(child.errorOutput.find("] +[QVError printBacktrace]\n"), std::string::npos);
        // The backtrace is printed from within the handler's own calls, so their frames show up in
        // it as well.
        EXPECT_NE(child.errorOutput.find("] +[QVError dumpBacktrace Unknown method]\n"), std::string::npos);
        EXPECT_NE(child.errorOutput.find("] function (0x"), std::string::npos);
    }
}

TEST(Crash, HandlerLinesHaveTheLogsFormAndTheLocalTime) {
    ChildResult child = runChild([] {
        QVError::setup();
        raise(SIGSEGV);
    });
    // "YYYY-MM-DD HH:MM:SS.mmm program[pid] Here is the backtrace:"
    size_t end = child.errorOutput.find(" Here is the backtrace:\n");
    ASSERT_NE(end, std::string::npos) << child.errorOutput;
    size_t start = child.errorOutput.rfind('\n', end);
    // With a line break at 10 and the end at 60 this takes 49 characters from 11. With no line
    // break, npos wraps round in the subtraction and the length is just end.
    std::string line = child.errorOutput.substr(start == std::string::npos ? 0 : start + 1, end - start - 1);
    std::tm stamp{};
    int millis = -1, pid = 0, used = 0;
    char program[64] = {};
    // Nine values are converted; %n stores the number of characters read but is not counted. It is
    // reached only if the closing bracket matched, so comparing it with the line's length rules
    // out both a missing bracket and trailing text.
    ASSERT_EQ(sscanf(line.c_str(), "%d-%d-%d %d:%d:%d.%3d %63[^[][%d]%n", &stamp.tm_year, &stamp.tm_mon,
                     &stamp.tm_mday, &stamp.tm_hour, &stamp.tm_min, &stamp.tm_sec, &millis, program, &pid, &used),
              9)
        << line;
    EXPECT_EQ(static_cast<size_t>(used), line.size()) << line;
    EXPECT_EQ(line[4], '-');
    // Ten characters of date, a space and eight of time put the point at index 19, which also
    // proves the fields are padded with zeros.
    EXPECT_EQ(line.find('.'), 19u) << line;
    EXPECT_STREQ(program, program_invocation_short_name);
    EXPECT_GT(pid, 0);
    EXPECT_NE(pid, getpid());  // the child's own
    EXPECT_TRUE(millis >= 0 && millis < 1000);
    // struct tm counts years from 1900 and months from 0, while the text has them as people write
    // them.
    stamp.tm_year -= 1900;
    stamp.tm_mon -= 1;
    // A negative value lets mktime work out whether summer time applies; a fixed one could put the
    // result an hour off.
    stamp.tm_isdst = -1;
    // Two minutes allow for a slow machine but still catch a stamp in UTC wherever local time
    // differs from it.
    EXPECT_LT(std::abs(std::difftime(std::time(nullptr), std::mktime(&stamp))), 120.0) << line;
}

TEST(Crash, UncaughtExceptionIsReportedOnceThenTheProcessAborts) {
    struct Case { bool raised; const char* report; };
    const Case cases[] = {
        {false, "Caught Exception: std::runtime_error -- thrown and lost"},
        // Reported when raised; the uncaught handler does not report it again.
        {true, "Caught Exception: NSGenericException -- raised and lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        ChildResult child = runChild([&] {
            QVError::setup();
            // Must be on for the raised case, since raise reports only then; the plain throw is
            // reported with it off.
            QVError::catchAllExceptions(c.raised);
            throwPastNoexcept(c.raised);
        });
        EXPECT_EQ(occurrences(child.errorOutput, c.report), 1) << child.errorOutput;
        EXPECT_TRUE(child.signaled) << child.errorOutput;
        EXPECT_EQ(child.signal, SIGABRT);
    }
}

TEST(Crash, ExitInTheAlertEndsTheProcessWithStatusZero) {
    std::vector<std::string> buttons;
    ChildResult child = runChild([] {
        QVError::setExceptionMessages("Clarivo crashed", "Please report it.", "Continue");
        // Returning true picks the alternate button, so reportException ends the process and the
        // _exit below is not reached.
        QVException::setAlertPanel([](const std::string&, const std::string&, const std::string&,
                                      const std::string& alternate) { return alternate == "Exit"; });
        QVError::reportException(std::runtime_error("bad pixel"));
        _exit(3);  // the alert returned
    });
    EXPECT_TRUE(child.exited) << child.errorOutput;
    EXPECT_EQ(child.exitStatus, 0) << child.errorOutput;
    EXPECT_NE(child.errorOutput.find("Caught Exception: std::runtime_error -- bad pixel"), std::string::npos);
}
