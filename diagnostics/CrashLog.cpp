/*
 * Writes crash messages to an optional log file and to standard error, also from inside a signal
 * handler. Preparation happens in normal running: setCrashLogFile opens the file and
 * prepareCrashLog stores the time-zone offset, so that crashLog needs neither later.
 * enterSignalContext switches crashLog from the ordinary logger to a line built in a LineBuffer
 * and sent with write.
 */
#include "diagnostics/CrashLog.h"

#include "diagnostics/LineBuffer.h"
#include "platform/foundation/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Set on entering a handler and not cleared again.
volatile sig_atomic_t inSignalHandler = 0;
long localTimeOffset = 0;  // seconds east of UTC, as of the last prepareCrashLog
// -1 means that no log file is open.
volatile int crashLogFile = -1;

void writeAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            // An interrupted write is tried again and a partial one continues with the rest; other
            // errors drop the remainder, as there is nowhere left to report them.
            if (errno == EINTR) continue;
            return;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

// The value must lie in 0 to 99.
void appendTwoDigits(LineBuffer& line, long value) {
    line.append(static_cast<char>('0' + value / 10));
    line.append(static_cast<char>('0' + value % 10));
}

// The log's time stamp for the current local time, computed without the C library's
// time-zone code (it takes locks and may read files).
void appendTimeStamp(LineBuffer& line) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long long seconds = static_cast<long long>(now.tv_sec) + localTimeOffset;
    // Rounds down for times before 1970 too: second -1 gives day -1 and second 86399 of that day,
    // where plain division would give day 0.
    long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    long secondOfDay = static_cast<long>(seconds - days * 86400);

    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    long long z = days + 719468;
    // An era is 400 years, or 146097 days. Years are counted from 1 March, so a leap day falls at
    // the end of its year.
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long dayOfEra = z - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // For 1970-01-01 the day of the year is 306, which gives month index 10, day 1 and month 1.
    long long monthIndex = (5 * dayOfYear + 2) / 153;
    long day = static_cast<long>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    long month = static_cast<long>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February belong to the year begun the March before, hence the added 1: 369 + 4 *
    // 400 + 1 is 1970.
    long year = static_cast<long>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));

    line.appendDecimal(year);
    line.append('-');
    appendTwoDigits(line, month);
    line.append('-');
    appendTwoDigits(line, day);
    line.append(' ');
    appendTwoDigits(line, secondOfDay / 3600);
    line.append(':');
    appendTwoDigits(line, secondOfDay / 60 % 60);
    line.append(':');
    appendTwoDigits(line, secondOfDay % 60);
    line.append('.');
    long millis = now.tv_nsec / 1000000;
    // Padded to three digits, so 7 milliseconds show as "007".
    line.append(static_cast<char>('0' + millis / 100));
    appendTwoDigits(line, millis % 100);
}

// The line in the log's form, without allocating or using stdio.
void writeLine(int fd, const char* message) {
    LineBuffer prefix;
    appendTimeStamp(prefix);
    prefix.append(' ');
    prefix.append(program_invocation_short_name);
    prefix.append('[');
    prefix.appendDecimal(static_cast<long>(getpid()));
    prefix.append("] ");
    writeAll(fd, prefix.text(), prefix.length());
    writeAll(fd, message, std::strlen(message));
    writeAll(fd, "\n", 1);
}

}  // namespace

void crashLog(const char* message) {
    // The file gets its line in either context, and before the other output is tried.
    if (crashLogFile >= 0) writeLine(crashLogFile, message);
    if (inSignalHandler)
        writeLine(STDERR_FILENO, message);
    else
        logLine(message);
}

bool setCrashLogFile(const std::string& path) {
    if (crashLogFile >= 0) ::close(crashLogFile);
    crashLogFile = -1;
    // An empty path turns the file log off and counts as success; the former file is closed
    // already.
    if (path.empty()) return true;
    std::error_code ignored;
    // The result is ignored because a missing directory makes the open below fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Every write lands at the end of the file, a symbolic link as the last path component is
    // refused, and a new file is open to its owner alone.
    crashLogFile = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return crashLogFile >= 0;
}

std::string defaultCrashLogPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative or empty value is passed over, so the path never depends on the working
    // directory.
    if (state && state[0] == '/') return std::string(state) + "/Clarivo/Crash.log";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/Clarivo/Crash.log";
    return std::string();
}

void enterSignalContext() { inSignalHandler = 1; }

// Must run before a crash, and again after a change of zone or daylight saving time, for the
// stamps to show local time; until then the offset is 0, which is UTC.
void prepareCrashLog() {
    time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local)) localTimeOffset = local.tm_gmtoff;
}
