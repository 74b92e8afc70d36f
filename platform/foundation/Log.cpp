/*
 * Writes each message as one stamped line to standard error, or stores it in the innermost live
 * LogCapture. Formatting happens first, in log; logLine then holds one lock over the choice of
 * target and the output, so that lines from different threads do not mix.
 */
#include "platform/foundation/Log.h"

#include "platform/foundation/Format.h"

#include <chrono>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace {
LogCapture* activeCapture = nullptr;
// Lines may come from a worker thread (a decoding beside the run loop).
std::mutex lineLock;
}

// Captures nest: each remembers the one before it and its destructor restores that, so they must
// be destroyed in reverse order of creation.
LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }

LogCapture::~LogCapture() { activeCapture = previous_; }

bool LogCapture::contains(const std::string& fragment) const {
    for (const std::string& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void logLine(const std::string& message) {
    const std::lock_guard<std::mutex> lock(lineLock);
    if (activeCapture) {
        // The bare message is kept, without time stamp or program name.
        activeCapture->lines_.push_back(message);
        return;
    }
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(stderr, "%s.%03d %s[%d] %s\n", stamp, millis, program_invocation_short_name,
                 static_cast<int>(getpid()), message.c_str());
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string message = formatv(fmt, args);
    va_end(args);
    logLine(message);
}
