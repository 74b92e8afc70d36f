#include "diagnostics/NSVersion.h"

#include <gtest/gtest.h>

TEST(NSVersion, DecodesTheFirstThreeDigitsOfTheVersionText) {
    struct Case { const char* text; int version; };
    const Case cases[] = {
        {"NeXT Mach 4.2: Mon Jan 1", 420},  // colon skipped, the space ends the number
        {"NeXT Mach 3.3 Sat Dec 12", 330},
        {"5", 500},
        {"", 0},
        {"no digits here", 0},
        {"6.8.0-45-generic", 680},
        {"10.15.7", 101},                  // three digits at most
        {"  \t4.2", 420},                  // white space before the first digit is skipped
        {"4 2", 400},
        {"4.2\n1", 420},
        {"v1-2", 120},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeVersion(c.text), c.version) << '"' << c.text << '"';
}

TEST(NSVersion, TheRunningKernelHasAVersion) {
    EXPECT_GE(NSVersion(), 100);
}
