/*
 * Builds a line in place: each append stops at the capacity and writes the terminator again, and
 * the number forms send their digits through the character append, so the same limit holds for
 * them.
 */
#include "diagnostics/LineBuffer.h"

void LineBuffer::append(const char* text, size_t length) {
    for (size_t i = 0; i < length && length_ < capacity; ++i) text_[length_++] = text[i];
    text_[length_] = '\0';
}

void LineBuffer::append(const char* text) {
    for (; *text && length_ < capacity; ++text) text_[length_++] = *text;
    text_[length_] = '\0';
}

void LineBuffer::append(char c) { append(&c, 1); }

void LineBuffer::appendDecimal(long value) {
    // Unsigned arithmetic so that the most negative value has a magnitude too.
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value)
                                        : static_cast<unsigned long>(value);
    char digits[24];
    // Digits come out lowest first and are written back to front. The loop runs before it tests,
    // so 0 still gives one digit.
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) append('-');
    while (count) append(digits[--count]);
}

void LineBuffer::appendHex(unsigned long value, int minDigits) {
    static const char hex[] = "0123456789abcdef";
    // Two digits for each byte hold the largest value.
    char digits[2 * sizeof value];
    int count = 0;
    do {
        digits[count++] = hex[value & 15];
        value >>= 4;
    } while (value);
    for (int pad = count; pad < minDigits; ++pad) append('0');
    while (count) append(digits[--count]);
}
