#pragma once

#include <cstdarg>
#include <string>

// printf-style formatting into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatv(const char* fmt, va_list args);
// A localized format whose one argument is an object (%@): its first %@ replaced by the text,
// which is put in as it is, never read as a format.
std::string formatWithObject(const std::string& fmt, const std::string& text);
