/*
 * Checks how numbers are read from loose text, first by the free functions doubleValue and
 * intValue, then by a Scanner that moves along one string. In the Scanner tests each call starts
 * where the last successful one stopped, so the order of the calls matters.
 */
#include "platform/foundation/Scanner.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Scanner, NumericValueOfTextTakesTheLongestNumericPrefix) {
    struct Case { const char* text; double value; int intValue; };
    // Leading blanks are skipped and reading stops at the first character that does not fit: "
    // -3.5e1x" is -35 as a double but -3 as an int, which ends at the point. An exponent without
    // digits is dropped, and ints out of range clamp.
    const Case cases[] = {
        {"12abc", 12, 12},   {"abc", 0, 0},          {" -3.5e1x", -35, -3}, {"", 0, 0},
        {"\t\n 7", 7, 7},    {".5", 0.5, 0},         {"-.25", -0.25, 0},    {"+4", 4, 4},
        {"1e", 1, 1},        {"1e+", 1, 1},          {"2E3", 2000, 2},      {"-", 0, 0},
        {".", 0, 0},         {"3.", 3, 3},           {"1.5.5", 1.5, 1},     {"x12", 0, 0},
        {"99999999999", 99999999999.0, INT_MAX},     {"-99999999999", -99999999999.0, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(doubleValue(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(intValue(c.text), c.intValue) << '"' << c.text << '"';
    }
}

TEST(Scanner, FailedScanLeavesThePositionAlone) {
    Scanner scanner("  width = 12.5 px");
    double number = -1;
    EXPECT_FALSE(scanner.scanDouble(&number));
    // Still 0, not 2: blanks skipped by a failed scan are given back.
    EXPECT_EQ(scanner.scanLocation(), 0u);
    EXPECT_EQ(number, -1);
    std::string word;
    ASSERT_TRUE(scanner.scanCharacters([](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }, &word));
    EXPECT_EQ(word, "width");
    // Only the first "=" matches, so nothing is taken and the next line can still read it.
    EXPECT_FALSE(scanner.scanString("=="));
    EXPECT_TRUE(scanner.scanString("="));
    EXPECT_TRUE(scanner.scanDouble(&number));
    EXPECT_EQ(number, 12.5);
    EXPECT_FALSE(scanner.isAtEnd());
    EXPECT_TRUE(scanner.scanString("PX"));  // case-insensitive unless told otherwise
    EXPECT_TRUE(scanner.isAtEnd());
}

TEST(Scanner, CaseSensitiveLiteralsAndScanUpTo) {
    Scanner scanner("Key: value;rest");
    scanner.setCaseSensitive(true);
    EXPECT_FALSE(scanner.scanString("key"));
    EXPECT_TRUE(scanner.scanString("Key:"));
    std::string value;
    EXPECT_TRUE(scanner.scanUpToString(";", &value));
    EXPECT_EQ(value, "value");
    EXPECT_FALSE(scanner.scanUpToString(";", &value));  // already there: nothing taken
}
