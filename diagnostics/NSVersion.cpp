/*
 * Reduces the kernel's release text to a comparable number; 0 also stands for a failed uname call.
 */
#include "diagnostics/NSVersion.h"

#include <sys/utsname.h>

int NSVersion() {
    utsname names{};
    if (uname(&names) != 0) return 0;
    return decodeVersion(names.release);
}

int decodeVersion(const char* text) {
    int value = 0;
    int digits = 0;
    for (const char* p = text; *p && digits < 3; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            ++digits;
        } else if (digits > 0 && (c == ' ' || (c >= '\t' && c <= '\r'))) {
            break;
        }
    }
    if (digits == 0) return 0;
    // Pads on the right: "6.8" arrives here as 68 with two digits and becomes 680.
    for (; digits < 3; ++digits) value *= 10;
    return value;
}
