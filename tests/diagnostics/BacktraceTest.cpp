/*
 * Checks how stack frames become lines of text and what printing them does to the crash handlers.
 * The first two tests feed symbols and words straight to the line builders. The others call real
 * functions, capture the log and compare its lines in stack order, innermost frame first. Signal
 * actions and the header belong to the whole process, so the fixture has to keep one test's
 * changes from reaching the next.
 */
#include "diagnostics/BacktraceLine.h"
#include "diagnostics/QVError.h"
#include "diagnostics/SavedSignalActions.h"
#include "diagnostics/Signals.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <cctype>

TEST(BacktraceLine, MemberFunctionSymbolsGiveMethodLines) {
    struct Case { const char* symbol; const char* line; };  // nullptr: not a method
    // Parameter types are not spelled out: a lone v after the closing E gives the bare name, while
    // others, such as the i and PS_ of visit, add Unknown method. Only printBacktrace gets a plus
    // sign here; the const member of the same class gets a minus.
    const Case cases[] = {
        {"_ZN7QVError14printBacktraceEv", "+[QVError printBacktrace]"},
        {"_ZN5Probe5visitEiPS_", "-[Probe visit Unknown method]"},
        {"_ZNK5Probe4leafEv", "-[Probe leaf]"},
        {"_ZN11QVException5raiseEv", "-[QVException raise]"},
        {"_ZNK7QVError4nameEv", "-[QVError name]"},          // const: an instance method
        {"_ZN5ProbeC2Ev", "-[Probe Probe]"},
        {"_ZN5ProbeD1Ev", "-[Probe ~Probe]"},
        {"_ZN5Outer5Inner3runEv", "-[Outer::Inner run]"},
        {"_ZNSt8ios_base4InitC1Ev", "-[std::ios_base::Init Init]"},
        {"_ZN5Probe4nameB5cxx11Ev", "-[Probe name]"},
        {"_ZN5Probe5visitEv.cold", "-[Probe visit]"},
        {"_ZN5Probe5visitEi.isra.0", "-[Probe visit Unknown method]"},
        {"_Z13probeFunctionv", nullptr},                     // a free function
        {"main", nullptr},
        {"", nullptr},
        {"_ZN12_GLOBAL__N_16helperEv", nullptr},             // anonymous namespace
        {"_ZN3FooIiE3barEv", nullptr},                       // template
        {"_ZZN5Probe5visitEvENKUlvE_clEv", nullptr},         // lambda
        {"_ZN5ProbeplERKS_", nullptr},                       // operator
        {"_ZN5Probe5countE", nullptr},                       // a variable, not a function
        {"_ZN5visitEv", nullptr},                            // no class
        // Corrupt names: lengths past the end, a name that never closes.
        {"_ZN999Probe5visitEv", nullptr},
        {"_ZN5Pro", nullptr},
        {"_ZN5Probe5visit", nullptr},
        {"_ZN", nullptr},
        {"_ZN99999999999999999999999Ev", nullptr},
    };
    for (const Case& c : cases) {
        LineBuffer line;
        bool method = appendMethodLine(c.symbol, line);
        EXPECT_EQ(method, c.line != nullptr) << c.symbol;
        // A rejected symbol has to leave the buffer empty, with no half-written name in it.
        EXPECT_STREQ(line.text(), c.line ? c.line : "") << c.symbol;
    }
}

TEST(BacktraceLine, FunctionLineHasFourWordsOfAtLeastSixDigits) {
    LineBuffer line;
    // Six digits are a minimum, not a width: 0x1 is padded to 0x000001, while 0x7f00deadbeef keeps
    // its twelve.
    appendFunctionLine({0x1, 0xabcdef, 0x7f00deadbeef, 0}, line);
    EXPECT_STREQ(line.text(), "function (0x000001, 0xabcdef, 0x7f00deadbeef, 0x000000)");
}

namespace {

// "function (0x…, 0x…, 0x…, 0x…)", each word six hexadecimal digits at least.
bool isFunctionLine(const std::string& line) {
    const std::string opening = "function (";
    // An empty line already fails the rfind test, so back() is not reached on it.
    if (line.rfind(opening, 0) != 0 || line.back() != ')') return false;
    size_t at = opening.size();
    for (int word = 0; word < 4; ++word) {
        // The position moves only over matched text and so never passes the end; at the end itself
        // compare sees an empty piece, which does not match.
        if (word && line.compare(at, 2, ", ") != 0) return false;
        at += word ? 2 : 0;
        if (line.compare(at, 2, "0x") != 0) return false;
        size_t digits = 0;
        // An upper-case digit ends the word, so 0xABCDEF counts no digits and is refused.
        for (at += 2; at < line.size() && std::isxdigit(static_cast<unsigned char>(line[at])) &&
                      !std::isupper(static_cast<unsigned char>(line[at]));
             ++at)
            ++digits;
        if (digits < 6) return false;
    }
    // The fourth word must stop right at the closing parenthesis; a fifth word would leave the
    // position short of it.
    return at == line.size() - 1;
}

bool isMethodLine(const std::string& line) {
    // The size test comes first because it keeps the read of line[1] inside the string.
    return line.size() > 4 && (line[0] == '+' || line[0] == '-') && line[1] == '[' && line.back() == ']' &&
           line.find(' ') != std::string::npos;
}

}  // namespace

// Frames of known kinds for the stack walk to meet, kept from being inlined or cloned (a
// clone is a local symbol the dynamic linker does not know).
class BacktraceProbe {
public:
    __attribute__((noipa)) void leaf() const {
        QVError::printBacktrace();
        asm volatile("");  // keeps the call from becoming a jump
    }
    // Calls itself depth times before it reaches leaf, so it adds depth + 1 frames: one for depth
    // 0 and 81 for depth 80.
    __attribute__((noipa)) void visit(int depth, BacktraceProbe* other) {
        if (depth > 0) {
            visit(depth - 1, other);
        } else {
            other->leaf();
        }
        asm volatile("");
    }
};

__attribute__((noipa)) void probeFunction(int depth) {
    BacktraceProbe probe;
    probe.visit(depth, &probe);
    asm volatile("");
}

class Backtrace : public ::testing::Test {
protected:
    // A header left set would come first in the next test's log and shift the lines compared by
    // index.
    void TearDown() override { QVError::setErrorHeaderString(std::nullopt); }
    SavedSignalActions savedActions_;  // printBacktrace turns the crash handlers off
};

TEST_F(Backtrace, StartsAtItsOwnFrameAndNamesMethodsAndFunctions) {
    LogCapture capture;
    probeFunction(0);
    const std::vector<std::string>& lines = capture.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "+[QVError printBacktrace]");
    EXPECT_EQ(lines[1], "-[BacktraceProbe leaf]");
    EXPECT_EQ(lines[2], "-[BacktraceProbe visit Unknown method]");
    // A free function has no method form. The frames above it depend on the test runner, so they
    // are checked for form only.
    EXPECT_TRUE(isFunctionLine(lines[3])) << lines[3];
    for (const std::string& line : lines) EXPECT_TRUE(isFunctionLine(line) || isMethodLine(line)) << line;
}

TEST_F(Backtrace, StopsAfterFiftyFrames) {
    LogCapture capture;
    probeFunction(80);
    // The stack holds printBacktrace, leaf and 81 frames of visit, so the fiftieth line is the
    // 48th visit and probeFunction is not reached.
    EXPECT_EQ(capture.lines().size(), 50u);
    EXPECT_EQ(capture.lines().back(), "-[BacktraceProbe visit Unknown method]");
}

TEST_F(Backtrace, HeaderComesFirstAndTheLatestHeaderWins) {
    QVError::setErrorHeaderString("old header");
    QVError::setErrorHeaderString("Clarivo 0.1 crash report");
    LogCapture capture;
    QVError::printBacktrace();
    ASSERT_GE(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "Clarivo 0.1 crash report");
    EXPECT_EQ(capture.lines()[1], "+[QVError printBacktrace]");
    EXPECT_FALSE(capture.contains("old header"));
}

TEST_F(Backtrace, PrintingTurnsTheCrashHandlersOffAndBacktraceTurnsThemOnAgain) {
    auto segvHandler = [] {
        struct sigaction action {};
        // With a null new action sigaction changes nothing and only reads the current one.
        sigaction(SIGSEGV, nullptr, &action);
        return action.sa_handler;
    };
    LogCapture capture;
    // The handlers must be on first, or SIG_DFL below would not show that printing turned them
    // off.
    QVError::resumeHandlingCrashes();
    QVError::printBacktrace();
    EXPECT_EQ(segvHandler(), SIG_DFL);
    QVError::backtrace();
    EXPECT_EQ(segvHandler(), handle_signal);
}

TEST_F(Backtrace, TryToContinueUnblocksSignalsReinstallsHandlersAndStopsTheModalLoop) {
    LogCapture capture;
    int abortedModals = 0;
    QVError::setAbortModal([&] { ++abortedModals; });
    sigset_t blocked, old;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigprocmask(SIG_BLOCK, &blocked, &old);
    QVError::stopHandlingCrashes();

    QVError::tryToContinue();

    sigset_t now;
    // One call puts the old mask back and fetches the one tryToContinue left, so the test's own
    // block cannot leak into later tests.
    sigprocmask(SIG_SETMASK, &old, &now);
    EXPECT_FALSE(sigismember(&now, SIGUSR1));
    struct sigaction action {};
    sigaction(SIGBUS, nullptr, &action);
    EXPECT_EQ(action.sa_handler, handle_signal);
    EXPECT_EQ(abortedModals, 1);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Trying to continue..."});
    // The callback refers to a local counter and must be gone before the test returns.
    QVError::setAbortModal(nullptr);
}
