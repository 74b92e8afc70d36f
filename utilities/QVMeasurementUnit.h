#pragma once

#include <cstdint>
#include <string>

// A length that remembers the unit it was entered in. Units are indices 0-6: inch, pica,
// point, pixel, metre, centimetre, millimetre. Pixels convert at a resolution in pixels per
// inch, 72 unless one is given. An index outside 0-6 counts as point.
class QVMeasurementUnit {
public:
    static constexpr double defaultResolution = 72.0;

    QVMeasurementUnit() = default;
    static QVMeasurementUnit initWithStringValue(const std::string& text);
    static QVMeasurementUnit initWithValue(double value, int32_t unit);

    int32_t measurementUnit() const { return unit_; }
    // Converts the value so that the length stays the same.
    void setMeasurementUnit(int32_t unit, double dpi = defaultResolution);

    double value() const { return value_; }
    void setValue(double value) { value_ = value; }
    void setValue(double value, int32_t unit);

    double valueInUnit(int32_t unit, double dpi = defaultResolution) const;

    // "25.4 mm", "2.00 inches", "1.00 inch": the value in the unit, with the unit's decimals.
    std::string stringValue() const { return stringValueInUnit(unit_); }
    std::string stringValueInUnit(int32_t unit, double dpi = defaultResolution) const;
    // Eight decimals and the unit's first name: "25.40000000 mm".
    std::string fullStringValue() const;

    // Rounds the value to the unit's decimals, halves upward.
    void roundToDigits();

    // Reads a typed length: a number, optionally followed by a unit word in any case
    // ("12 mm", "3.5 inches", "72"). Without a known unit word the unit is point.
    void setStringValue(const std::string& text);

private:
    double value_ = 0;
    int32_t unit_ = 0;
};
