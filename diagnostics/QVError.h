#pragma once

#include "diagnostics/QVException.h"

#include <functional>
#include <optional>
#include <string>

// Crash reporting for the whole process: fatal signals and exceptions are written to the log
// with a backtrace. Class operations only.
class QVError {
public:
    using SignalHandler = void (*)(int);

    QVError() = delete;

    // Switches everything on: the crash handler for the handled signals, and the reporting of
    // uncaught exceptions and of every exception raised through QVException::raise.
    static void setup();

    static void setExceptionMessages(std::optional<std::string> title,
                                     std::optional<std::string> message,
                                     std::optional<std::string> button);
    // A line written before every backtrace.
    static void setErrorHeaderString(std::optional<std::string> text);
    static void catchUncaughtExceptions(bool flag);
    static void catchAllExceptions(bool flag);
    static void reportException(const std::exception& exception);

    // Installs the handler for every handled signal; nullptr restores the default action.
    static void setSignalHandler(SignalHandler handler);
    static void resumeHandlingCrashes();
    static void stopHandlingCrashes();

    // The header, if any, then one line for each of at most 50 frames, innermost (this
    // operation's own) first. The crash handlers stay off afterwards, so a fault while the
    // stack is walked ends the process. Async-signal-safe.
    static void printBacktrace();
    // The text, "Here is the backtrace:" and the backtrace.
    static void dumpBacktrace(const char* text);
    // printBacktrace, then the crash handlers back on.
    static void backtrace();
    // Write the line of one frame, given by an address in the instruction it is at.
    // printMethodFromFP writes nothing and answers false when the frame is not a method's.
    static void printFunctionFromFP(void* frame);
    static bool printMethodFromFP(void* frame);

    // Recovery after a crash: the alert, all signals unblocked, the crash handlers back on and
    // the application's modal loop stopped.
    static void tryToContinue();
    // How the application stops its modal loop.
    static void setAbortModal(std::function<void()> abortModal);
};
