#include "diagnostics/QVError.h"

#include "diagnostics/BacktraceLine.h"
#include "diagnostics/CrashLog.h"
#include "diagnostics/LineBuffer.h"
#include "diagnostics/Signals.h"

#include <csignal>
#include <cstdint>
#include <dlfcn.h>
#include <unwind.h>

namespace {

constexpr int maxFrames = 50;

std::optional<std::string> header;
std::function<void()> abortModal;

// The handler runs here, so that a stack overflow can still be reported.
alignas(16) char alternateStack[64 * 1024];

void useAlternateStack() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
}

struct FrameWalk {
    void** frames;
    int count;
};

// One address per frame inside the instruction the frame is at: for a caller that is the call,
// one byte before the return address (which may already be the next function's first byte).
_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void* argument) {
    auto* walk = static_cast<FrameWalk*>(argument);
    int exact = 0;
    uintptr_t address = _Unwind_GetIPInfo(context, &exact);
    if (address == 0) return _URC_END_OF_STACK;
    walk->frames[walk->count++] = reinterpret_cast<void*>(exact ? address : address - 1);
    return walk->count == maxFrames ? _URC_END_OF_STACK : _URC_NO_REASON;
}

}  // namespace

void QVError::setup() {
    setSignalHandler(handle_signal);
    catchUncaughtExceptions(true);
    catchAllExceptions(true);
}

void QVError::setExceptionMessages(std::optional<std::string> title, std::optional<std::string> message,
                                   std::optional<std::string> button) {
    QVException::setExceptionMessages(std::move(title), std::move(message), std::move(button));
}

void QVError::setErrorHeaderString(std::optional<std::string> text) { header = std::move(text); }

void QVError::catchUncaughtExceptions(bool flag) { QVException::catchUncaughtExceptions(flag); }

void QVError::catchAllExceptions(bool flag) { QVException::catchAllExceptions(flag); }

void QVError::reportException(const std::exception& exception) {
    QVException::reportException(exception);
}

void QVError::setSignalHandler(SignalHandler handler) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (handler) {
        prepareCrashLog();
        useAlternateStack();
        action.sa_handler = handler;
        action.sa_flags = SA_ONSTACK;
        // No second crash signal interrupts a report in progress.
        for (const SignalEntry& entry : signalTable())
            if (entry.handled) sigaddset(&action.sa_mask, entry.number);
    } else {
        action.sa_handler = SIG_DFL;
    }
    for (const SignalEntry& entry : signalTable())
        if (entry.handled) sigaction(entry.number, &action, nullptr);  // fails harmlessly for SIGKILL
}

void QVError::resumeHandlingCrashes() { setSignalHandler(handle_signal); }

void QVError::stopHandlingCrashes() { setSignalHandler(nullptr); }

void QVError::printBacktrace() {
    if (header) crashLog(header->c_str());
    stopHandlingCrashes();
    // The unwinder's first frame is the one that calls it: this one. (The C library's
    // backtrace() would do, but sanitizers wrap it and add a frame of their own.)
    void* frames[maxFrames];
    FrameWalk walk{frames, 0};
    _Unwind_Backtrace(collectFrame, &walk);
    for (int i = 0; i < walk.count; ++i)
        if (!printMethodFromFP(frames[i])) printFunctionFromFP(frames[i]);
}

void QVError::dumpBacktrace(const char* text) {
    LineBuffer message;
    message.append("\n\n");
    message.append(text);
    crashLog(message.text());
    crashLog("Here is the backtrace:");
    printBacktrace();
}

void QVError::backtrace() {
    printBacktrace();
    resumeHandlingCrashes();
}

// The four words: the frame's code address, the start of the function holding it, the load
// address of its module and the address's offset in the module (what a symboliser such as
// addr2line takes), 0 for what is not known.
void QVError::printFunctionFromFP(void* frame) {
    Dl_info info{};
    bool known = dladdr(frame, &info) != 0;
    auto address = reinterpret_cast<uintptr_t>(frame);
    auto module = known ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
    const unsigned long words[4] = {
        address,
        known ? reinterpret_cast<uintptr_t>(info.dli_saddr) : 0,
        module,
        module ? address - module : 0,
    };
    LineBuffer line;
    appendFunctionLine(words, line);
    crashLog(line.text());
}

bool QVError::printMethodFromFP(void* frame) {
    Dl_info info{};
    if (!dladdr(frame, &info) || !info.dli_sname) return false;
    LineBuffer line;
    if (!appendMethodLine(info.dli_sname, line)) return false;
    crashLog(line.text());
    return true;
}

void QVError::tryToContinue() {
    crashLog("Trying to continue...");
    __reportCrash();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    resumeHandlingCrashes();
    if (abortModal) abortModal();
}

void QVError::setAbortModal(std::function<void()> handler) { abortModal = std::move(handler); }
