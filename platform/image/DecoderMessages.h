#pragma once

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

class BitmapImageRep;

// What the image libraries say while one picture is read or written. A failed decode logs one
// line (the reason and the library's first message); a successful one logs the library's
// warnings, one line each.
class DecoderMessages {
public:
    explicit DecoderMessages(std::string format, std::string failure = "picture not read")
        : format_(std::move(format)), failure_(std::move(failure)) {}

    void add(std::string message);
    void addFormatted(const char* module, const char* fmt, va_list args);

    // Logs the failure and answers nullptr, for `return messages.fail("…");`.
    std::shared_ptr<BitmapImageRep> fail(const std::string& reason) const;
    // Logs the collected messages (warnings of a decode that succeeded).
    void logWarnings() const;
    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::string format_;
    std::string failure_;
    std::vector<std::string> messages_;
};
