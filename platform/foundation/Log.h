#pragma once

#include <string>
#include <vector>

// The platform log: one line per message on standard error, with a time stamp and the
// program's name. Tests capture the lines instead.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& message);

// While an instance lives, logged lines are collected here instead of being written out.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;

private:
    friend void logLine(const std::string& message);
    std::vector<std::string> lines_;
    LogCapture* previous_;
};
