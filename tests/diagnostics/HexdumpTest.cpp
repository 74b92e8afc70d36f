/*
 * Checks the conversion of bytes to hexadecimal text and back, including where reading stops.
 */
#include "diagnostics/Hexdump.h"

#include <gtest/gtest.h>

TEST(Hexdump, WritesLowerCaseDigitsHighHalfFirst) {
    const uint8_t bytes[] = {0x00, 0x0f, 0xa5, 0xff, 0x10};
    EXPECT_EQ(hexdump(bytes, sizeof bytes), "000fa5ff10");
    EXPECT_EQ(hexdump(bytes, 0), "");
}

TEST(Hexdump, RoundTripsEveryByteValue) {
    Data all(256);
    // Counts down from 255, so each byte value occurs once and differs from its index. Two digits
    // per byte give 512 characters.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(255 - i);
    std::string text = hexdump(all.data(), all.size());
    EXPECT_EQ(text.size(), 512u);
    EXPECT_EQ(unhexdump(text.c_str()), all);
}

TEST(Hexdump, UnhexdumpStopsAtTheFirstCharacterThatIsNotADigitPair) {
    struct Case { const char* text; Data bytes; };
    const Case cases[] = {
        {"", {}},
        {"0a1b", {0x0a, 0x1b}},
        {"0a1", {0x0a}},           // a digit without a partner
        {"0aZZ1b", {0x0a}},
        {"0A1b", {}},              // upper case is not read
        {"0a 1b", {0x0a}},
    };
    // Pairs read before the stop are kept, so bad input gives a shorter result, not an error.
    for (const Case& c : cases) EXPECT_EQ(unhexdump(c.text), c.bytes) << '"' << c.text << '"';
}
