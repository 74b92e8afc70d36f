/*
 * Collects library messages for one picture and turns them into log lines.
 */
#include "platform/image/DecoderMessages.h"

#include <cstdio>

#include "platform/foundation/Log.h"

void DecoderMessages::add(std::string message) {
    // Trailing stops and newlines go, so a message fits inside a line; an empty one is dropped, as
    // are those after the twentieth.
    while (!message.empty() && (message.back() == '\n' || message.back() == '.'))
        message.pop_back();
    if (!message.empty() && messages_.size() < 20) messages_.push_back(std::move(message));
}

void DecoderMessages::addFormatted(const char* module, const char* fmt, va_list args) {
    char text[512];
    // Longer text is cut to 511 characters, still terminated.
    vsnprintf(text, sizeof text, fmt, args);
    add(module && *module ? std::string(module) + ": " + text : std::string(text));
}

std::shared_ptr<BitmapImageRep> DecoderMessages::fail(const std::string& reason) const {
    std::string line = format_ + " " + failure_ + ": " + reason;
    if (!messages_.empty()) line += " (" + messages_.front() + ")";
    logLine(line);
    return nullptr;
}

void DecoderMessages::logWarnings() const {
    for (const std::string& message : messages_) logLine(format_ + ": " + message);
}
