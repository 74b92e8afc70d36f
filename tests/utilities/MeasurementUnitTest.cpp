/*
 * Checks a length with a unit: reading it from typed text, converting, rounding, and writing it
 * out. A value stays in the unit it was given in until it is converted, and pixels need a
 * resolution, which is 72 per inch unless a call names another. Each unit has its own number of
 * decimals, used both by rounding and by writing.
 */
#include <gtest/gtest.h>

#include "utilities/QVMeasurementUnit.h"

namespace {

// The order must match the unit numbers of the class, since these values are passed to it as plain
// integers and also index the table of units per inch below.
enum { inch, pica, point, pixel, metre, centimetre, millimetre };

struct Reading {
    const char* text;
    double value;
    int unit;
};

TEST(MeasurementUnit, ReadsTypedLengths) {
    const Reading cases[] = {
        {"12 mm", 12, millimetre},
        {"1 in", 1, inch},
        {"  5 CM  ", 5, centimetre},
        {"3.5 Inches", 3.5, inch},
        {"10\"", 10, inch},
        {"12mm\n", 12, millimetre},
        {"2 metres", 2, metre},
        {"2 meter", 2, metre},
        {"4 pp", 4, pica},
        {"72 pixels", 72, pixel},
        {"7 furlongs", 7, point},  // unknown word: point
        {"7", 7, point},
        {"3,5 cm", 3, centimetre},  // the comma ends the number
        {"mm", 0, millimetre},
        {"", 0, point},
    };
    for (const Reading& c : cases) {
        // Reading does not fail: without a number the value is 0, and without a known unit word it
        // is a point. In "3,5 cm" the unit is still found after the part that was skipped.
        QVMeasurementUnit length = QVMeasurementUnit::initWithStringValue(c.text);
        EXPECT_EQ(length.value(), c.value) << c.text;
        EXPECT_EQ(length.measurementUnit(), c.unit) << c.text;
    }
}

// One length, the unit to write it in, and the exact text expected.
struct Writing {
    const char* text;
    int unit;
    const char* written;
};

TEST(MeasurementUnit, WritesWithTheUnitsDecimalsAndNumber) {
    const Writing cases[] = {
        {"12 mm", inch, "0.47 inches"},
        {"12 mm", point, "34.0 points"},
        {"12 mm", millimetre, "12.0 mm"},
        {"1 in", inch, "1.00 inch"},
        {"0 in", inch, "0.00 inches"},
        {"2 in", inch, "2.00 inches"},
        {"25.4 mm", inch, "1.00 inch"},
        {"1 in", pica, "6.0 picas"},
        {"1 pica", pica, "1.0 pica"},
        {"1 in", pixel, "72 pixels"},
        {"1 pixel", pixel, "1 pixel"},
        {"1 m", metre, "1.000 m"},
        {"1 in", centimetre, "2.54 cm"},
        {"0.9999 in", inch, "1.00 inch"},    // 1 once quantised to 1/1024
        {"0.999 in", inch, "1.00 inches"},   // not 1 at that step, though it prints as 1.00
        {"-0.0005 in", inch, "0.00 inches"},  // rounds to zero from below: no minus sign
        {"-0.5009765625 pixel", pixel, "0 pixels"},
        {"-0.004 in", inch, "0.00 inches"},
        {"-0.01 in", inch, "-0.01 inches"},  // other negative lengths keep their sign
        {"-0.6 pixel", pixel, "-1 pixels"},
        {"-2 in", inch, "-2.00 inches"},
    };
    // For example, 12 mm is 12 / 25.4 = 0.472 inches, written with two decimals, and 0.472 * 72 =
    // 34.0 points with one. For the singular, 0.9999 * 1024 rounds to 1024, which is exactly 1,
    // but 0.999 * 1024 rounds to 1023 and so stays plural.
    for (const Writing& c : cases)
        EXPECT_EQ(QVMeasurementUnit::initWithStringValue(c.text).stringValueInUnit(c.unit), c.written)
            << c.text << " in unit " << c.unit;

    EXPECT_EQ(QVMeasurementUnit::initWithStringValue("1 in").stringValue(), "1.00 inch");
    // The full form has eight decimals and does not put the unit into the plural, even for 2.
    EXPECT_EQ(QVMeasurementUnit::initWithStringValue("25.4 mm").fullStringValue(), "25.40000000 mm");
    EXPECT_EQ(QVMeasurementUnit::initWithValue(2, inch).fullStringValue(), "2.00000000 inch");
}

TEST(MeasurementUnit, ConvertsBetweenUnits) {
    QVMeasurementUnit oneInch = QVMeasurementUnit::initWithValue(1, inch);
    const double perInch[] = {1, 6, 72, 72, 0.0254, 2.54, 25.4};
    for (int unit = inch; unit <= millimetre; ++unit)
        EXPECT_DOUBLE_EQ(oneInch.valueInUnit(unit), perInch[unit]) << unit;
    // The second argument is the resolution in pixels per inch, so one inch is 300 pixels here.
    EXPECT_DOUBLE_EQ(oneInch.valueInUnit(pixel, 300), 300);

    QVMeasurementUnit pixels = QVMeasurementUnit::initWithStringValue("72 pixels");
    // 72 pixels at 144 per inch make half an inch; at the default of 72 they make a whole one.
    EXPECT_DOUBLE_EQ(pixels.valueInUnit(inch, 144), 0.5);
    EXPECT_DOUBLE_EQ(pixels.valueInUnit(inch), 1);
    EXPECT_DOUBLE_EQ(pixels.valueInUnit(pixel, 144), 72);  // own unit: unchanged

    QVMeasurementUnit length = oneInch;
    // Setting the unit converts the value as well, so the length stays the same: 1 inch becomes
    // 25.4 mm, then 200 pixels at 200 per inch.
    length.setMeasurementUnit(millimetre);
    EXPECT_EQ(length.measurementUnit(), millimetre);
    EXPECT_DOUBLE_EQ(length.value(), 25.4);
    length.setMeasurementUnit(pixel, 200);
    EXPECT_DOUBLE_EQ(length.value(), 200);
    EXPECT_EQ(oneInch.value(), 1);  // copies are independent
}

TEST(MeasurementUnit, RoundsToTheUnitsDecimals) {
    const struct {
        double value;
        int unit;
        double rounded;
    } cases[] = {
        {2.345, millimetre, 2.3},
        {2.35, millimetre, 2.4},
        {1.234, inch, 1.23},
        {71.6, pixel, 72},
        {-2.5, pixel, -2},  // halves upward
        {1.23456, metre, 1.235},
    };
    // Millimetres keep one decimal, inches two, metres three and pixels none. A half goes toward
    // the larger number, as in floor(-2.5 + 0.5) = -2.
    for (const auto& c : cases) {
        QVMeasurementUnit length = QVMeasurementUnit::initWithValue(c.value, c.unit);
        length.roundToDigits();
        EXPECT_DOUBLE_EQ(length.value(), c.rounded) << c.value;
    }
}

TEST(MeasurementUnit, UnitIndexOutsideTheTableCountsAsPoint) {
    QVMeasurementUnit length = QVMeasurementUnit::initWithValue(72, 99);
    // The index is replaced when the length is made, so 99 is not kept.
    EXPECT_EQ(length.measurementUnit(), point);
    // The unit asked for is treated the same way; -1 and 7 lie just outside the valid 0 to 6.
    EXPECT_EQ(length.stringValueInUnit(-1), "72.0 points");
    EXPECT_DOUBLE_EQ(length.valueInUnit(7), 72);
}

}  // namespace
