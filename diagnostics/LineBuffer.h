#pragma once

#include <cstddef>

// A fixed buffer that builds one line of text without allocating, so that it can be used
// inside a signal handler. Text beyond the capacity is dropped; the buffer stays terminated.
class LineBuffer {
public:
    static constexpr size_t capacity = 2047;

    void append(const char* text);
    void append(const char* text, size_t length);
    void append(char c);
    void appendDecimal(long value);
    // Lower-case hexadecimal digits, at least minDigits of them (padded with zeros).
    void appendHex(unsigned long value, int minDigits);

    const char* text() const { return text_; }
    size_t length() const { return length_; }

private:
    char text_[capacity + 1] = {};
    size_t length_ = 0;
};
