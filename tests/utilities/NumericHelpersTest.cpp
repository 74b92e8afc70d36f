/*
 * Checks the rounding, power-of-two, rectangle-scaling and number-formatting helpers against fixed
 * inputs and expected results. Where there is a table of cases, one loop walks it and streams the
 * failing input into the message, so a new case needs just a new row. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "utilities/NumericHelpers.h"

namespace {

TEST(NumericHelpers, RoundsHalvesUpward) {
    // The halves below zero tell this from std::round: -0.5 gives 0 and -2.5 gives -2, where
    // rounding away from zero would give -1 and -3.
    const double cases[][2] = {{-0.5, 0}, {0.49999, 0}, {1.5, 2}, {2.5, 3}, {-2.5, -2}, {-2.51, -3}};
    for (const auto& c : cases) EXPECT_EQ(QVRound(c[0]), c[1]) << c[0];
}

TEST(NumericHelpers, PowersOfTwo) {
    // 0 counts as a power of two, and as a result it also stands for "no such power", as on both
    // sides of -6.
    const struct {
        int32_t x;
        bool isPower;
        int32_t higher, lower;
    } cases[] = {
        {0, true, 0, 0},
        {1, true, 1, 1},
        {3, false, 4, 2},
        {5, false, 8, 4},
        {6, false, 8, 4},
        {8, true, 8, 8},
        {64, true, 64, 64},
        {(1 << 30) + 1, false, 0, 1 << 30},  // no higher power fits
        {std::numeric_limits<int32_t>::max(), false, 0, 1 << 30},
        {-6, false, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVIsPowerOfTwo(c.x), c.isPower) << c.x;
        EXPECT_EQ(QVHigherPowerOfTwo(c.x), c.higher) << c.x;
        EXPECT_EQ(QVLowerPowerOfTwo(c.x), c.lower) << c.x;
    }
}

TEST(NumericHelpers, ScalesOriginAndSize) {
    EXPECT_EQ(QVScaleRect(Rect(1, -2, 3, 4), 2, 0.5f), Rect(2, -1, 6, 2));
}

TEST(NumericHelpers, FormatDoubleWritesTheDecimalTextOfX) {
    const struct {
        double x;
        int width, decimals;
        const char* text;
    } cases[] = {
        {3.14159, 5, 2, "    3.14"},
        {2.05, 1, 2, "2.05"},         // the fraction keeps its leading zero
        {2.96, 1, 1, "3.0"},          // rounding carries into the integer part
        {0.999, 0, 2, "1.00"},
        {-2.5, 1, 1, "-2.5"},         // negative numbers keep their integer part
        {-2.96, 4, 1, "  -3.0"},
        {-0.25, 0, 3, "-0.250"},
        {12345.5, 2, 1, "12345.5"},   // a field too narrow widens
        {2.7, 0, 0, "3"},
        {-2.3, 3, 0, " -2"},
        {7, 2, -4, " 7"},             // no decimals
        {7, -3, 1, "7.0"},            // no width
    };
    for (const auto& c : cases)
        EXPECT_EQ(QVFormatDouble(c.x, c.width, c.decimals), c.text)
            << c.x << " " << c.width << " " << c.decimals;

    EXPECT_EQ(QVFormatDouble(std::nan(""), 0, 2), "nan");
    EXPECT_EQ(QVFormatDouble(-INFINITY, 0, 1), "-inf");
    std::string large = QVFormatDouble(1e300, 0, 2);
    // 1e300 has 301 digits before the point; the point and two decimals make 304.
    EXPECT_EQ(large.size(), 304u);
    EXPECT_EQ(large.substr(0, 2), "10");
    EXPECT_EQ(large.substr(301), ".00");
}

}  // namespace
