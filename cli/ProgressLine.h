#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// The progress of a batch on standard error, one line redrawn in place: files done of the
// total, files per second, the time left and the file at work. Only on a terminal; elsewhere
// it writes nothing. Messages go through it, so that they never land inside the line. Control
// characters in names and messages show as "?".
class ProgressLine {
public:
    explicit ProgressLine(bool shown);

    bool shown() const { return shown_; }
    void update(size_t done, size_t total, const std::string& atWork);
    // Prints a line of its own (with "clarivo-cli: " before it) above the progress line.
    void message(const std::string& text);
    // Takes the line away.
    void clear();
    double elapsedSeconds() const;

    // "0:42", "1:02:03"
    static std::string duration(double seconds);

private:
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
};
