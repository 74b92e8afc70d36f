/*
 * Checks the text given for a signal number and the set of signals that crash handling takes over.
 * The first test is a plain table lookup. The second changes the real signal actions of the test
 * process, so it works under a guard that restores them and reads the result back from the system.
 */
#include "diagnostics/QVError.h"
#include "diagnostics/Signals.h"
#include "diagnostics/SavedSignalActions.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(Signals, TextsOfTheRunningSystemsNumbers) {
    struct Case { int number; const char* text; };
    const Case cases[] = {
        {6, "IOT instruction"},            // SIGABRT is SIGIOT; the first row names it
        {SIGABRT, "IOT instruction"},
        {SIGSEGV, "segmentation violation"},
        {SIGBUS, "bus error"},
        {SIGFPE, "floating point exception"},
        {SIGSYS, "bad arg to syscall"},
        {SIGCHLD, "child status changed"},
        {SIGUSR1, "User defined signal 1"},
        {SIGUSR2, "User defined signal 2"},
        {SIGWINCH, "window size change"},
        {0, "Unrecognized Signal"},
        {-1, "Unrecognized Signal"},
        {SIGSTKFLT, "Unrecognized Signal"},
        {SIGPWR, "Unrecognized Signal"},
        {SIGRTMIN, "Unrecognized Signal"},
        {1000, "Unrecognized Signal"},
    };
    for (const Case& c : cases) EXPECT_STREQ(signalText(c.number), c.text) << c.number;
}

TEST(Signals, HandlersGoOnlyToTheHandledSignals) {
    // Has to exist before the handlers go in, because it captures the actions current at its
    // construction.
    SavedSignalActions saved;
    auto handlerOf = [](int number) {
        struct sigaction action {};
        // With nullptr for the new action, sigaction just queries and leaves the action in place.
        sigaction(number, nullptr, &action);
        return action.sa_handler;
    };
    const int handled[] = {SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGSYS};
    const int untouched[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGUSR1, SIGUSR2, SIGCHLD};

    QVError::resumeHandlingCrashes();
    for (int number : handled) EXPECT_EQ(handlerOf(number), handle_signal) << number;
    // Inequality is enough: these keep whatever action the process already had, which need not be
    // SIG_DFL.
    for (int number : untouched) EXPECT_NE(handlerOf(number), handle_signal) << number;

    QVError::stopHandlingCrashes();
    for (int number : handled) EXPECT_EQ(handlerOf(number), SIG_DFL) << number;
}
