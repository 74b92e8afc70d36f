#include "diagnostics/Signals.h"

#include "diagnostics/CrashLog.h"
#include "diagnostics/LineBuffer.h"
#include "diagnostics/QVError.h"

#include <csignal>

namespace {

// SIGIOT and SIGABRT are one signal; the first row names it.
const SignalEntry _signals[] = {
    {SIGHUP, false, "hangup"},
    {SIGINT, false, "interrupt"},
    {SIGQUIT, true, "quit"},
    {SIGILL, true, "illegal instruction"},
    {SIGTRAP, true, "trace trap"},
    {SIGIOT, true, "IOT instruction"},
#ifdef SIGEMT
    {SIGEMT, true, "EMT instruction"},
#endif
    {SIGFPE, true, "floating point exception"},
    {SIGKILL, true, "kill"},
    {SIGBUS, true, "bus error"},
    {SIGABRT, true, "abort"},
    {SIGSEGV, true, "segmentation violation"},
    {SIGSYS, true, "bad arg to syscall"},
    {SIGPIPE, false, "write to pipe with noone to read it"},
    {SIGALRM, false, "alarm clock"},
    {SIGTERM, false, "software termination signal"},
    {SIGURG, false, "urgent condition present on socket"},
    {SIGSTOP, false, "stop"},
    {SIGTSTP, false, "stop from keyboard"},
    {SIGCONT, false, "continue after stop"},
    {SIGCHLD, false, "child status changed"},
    {SIGTTIN, false, "b'ground read attempted from control terminal"},
    {SIGTTOU, false, "b'ground write attempted to control terminal"},
    {SIGIO, false, "i/o is possible on a descriptor"},
    {SIGXCPU, false, "cpu time limit exceeded"},
    {SIGXFSZ, false, "file size limit exceeded"},
    {SIGVTALRM, false, "virtual time alarm"},
    {SIGPROF, false, "profiling time alarm"},
    {SIGWINCH, false, "window size change"},
    {SIGUSR1, false, "User defined signal 1"},
    {SIGUSR2, false, "User defined signal 2"},
};

}  // namespace

std::span<const SignalEntry> signalTable() { return _signals; }

const char* signalText(int number) {
    for (const SignalEntry& entry : _signals)
        if (entry.number == number) return entry.text;
    return "Unrecognized Signal";
}

void handle_signal(int number) {
    enterSignalContext();
    LineBuffer text;
    text.append("Caught signal #");
    text.appendDecimal(number);
    text.append(" \"");
    text.append(signalText(number));
    text.append('"');
    QVError::dumpBacktrace(text.text());
    // The backtrace restored the default actions. A fault strikes again when the handler
    // returns; a signal that was sent (kill, raise, abort) would not, so send it once more.
    // It is blocked until the handler returns.
    raise(number);
}
