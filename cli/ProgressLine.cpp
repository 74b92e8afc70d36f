#include "cli/ProgressLine.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// File names come from outside: a control character in one would move the cursor or change
// the terminal, and a line feed would split a message. Each shows as "?".
std::string printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

}  // namespace

ProgressLine::ProgressLine(bool shown) : shown_(shown), start_(std::chrono::steady_clock::now()) {}

double ProgressLine::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string ProgressLine::duration(double seconds) {
    const long total = std::lround(seconds);
    char text[32];
    if (total >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

void ProgressLine::update(size_t done, size_t total, const std::string& atWork) {
    if (!shown_) return;
    const double elapsed = elapsedSeconds();
    const double rate = elapsed > 0 ? done / elapsed : 0;
    const std::string left = rate > 0 ? duration((total - done) / rate) : std::string("-:--");
    const std::string name = printable(std::filesystem::path(atWork).filename().string());
    // Erased to the end, so that a shorter line leaves nothing of the last.
    std::fprintf(stderr, "\r%zu/%zu  %.1f files/s  %s left  %s\x1b[K", done, total, rate, left.c_str(), name.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressLine::message(const std::string& text) {
    clear();
    std::fprintf(stderr, "clarivo-cli: %s\n", printable(text).c_str());
}

void ProgressLine::clear() {
    if (!drawn_) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}
