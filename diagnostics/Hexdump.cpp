/*
 * Converts bytes to hexadecimal text and back, so that unhexdump restores what hexdump wrote.
 */
#include "diagnostics/Hexdump.h"

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string hexdump(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text(2 * count, '\0');
    for (size_t i = 0; i < count; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }
    return text;
}

Data unhexdump(const char* text) {
    Data bytes;
    // Testing p[0] before p[1] keeps the reads within the terminated text. "abc" gives the single
    // byte 0xab, the lone "c" being dropped.
    for (const char* p = text; p[0] && p[1]; p += 2) {
        int high = digitValue(p[0]);
        int low = digitValue(p[1]);
        if (high < 0 || low < 0) break;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}
