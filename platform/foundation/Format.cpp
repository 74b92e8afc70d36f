/*
 * Builds strings from printf formats or from a single %@ placeholder.
 */
#include "platform/foundation/Format.h"

#include <cstdio>

std::string formatv(const char* fmt, va_list args) {
    va_list measure;
    // Measuring uses up a va_list, so it runs on a copy and leaves args for the second pass.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // The length excludes the closing NUL, hence + 1.
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    return text;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatv(fmt, args);
    va_end(args);
    return text;
}

std::string formatWithObject(const std::string& fmt, const std::string& text) {
    std::string result = fmt;
    if (const size_t at = result.find("%@"); at != std::string::npos) result.replace(at, 2, text);
    return result;
}
