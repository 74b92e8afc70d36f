/*
 * Stores a length as a number and a unit index, and converts by way of inches using the units
 * table. Setters pass the index through validUnit, so unit_ can index the table directly. Text
 * input finds the unit from the word at the end; text output picks the singular or plural name and
 * the unit's number of decimals.
 */
#include "utilities/QVMeasurementUnit.h"

#include <array>
#include <cctype>
#include <cmath>

#include "platform/foundation/Format.h"
#include "platform/foundation/Scanner.h"

namespace {

constexpr int32_t pixelUnit = 3;
constexpr int32_t pointUnit = 2;

struct UnitInfo {
    std::array<const char*, 3> names;  // the first is the one written out; empty slots are ""
    std::array<const char*, 3> plurals;
    // Units per inch; the pixel row holds 1.0 because valueInUnit applies the resolution
    // separately.
    double perInch;
    int decimals;
};

// The position in the table is the unit index, so the order must agree with pixelUnit, pointUnit
// and stored indices.
constexpr std::array<UnitInfo, 7> units = {{
    {{"inch", "in", "\""}, {"inches", "", ""}, 1.0, 2},
    {{"pica", "pp", ""}, {"picas", "", ""}, 6.0, 1},
    {{"point", "pt", ""}, {"points", "", ""}, 72.0, 1},
    {{"pixel", "", ""}, {"pixels", "", ""}, 1.0, 0},
    {{"m", "meter", "metre"}, {"m", "meters", "metres"}, 0.0254, 3},
    {{"cm", "", ""}, {"cm", "", ""}, 2.54, 2},
    {{"mm", "", ""}, {"mm", "", ""}, 25.4, 1},
}};

int32_t validUnit(int32_t unit) {
    return unit >= 0 && unit < static_cast<int32_t>(units.size()) ? unit : pointUnit;
}

bool endsNumber(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || Scanner::isWhiteSpace(c) || c == '.' ||
           c == ',';
}

}  // namespace

QVMeasurementUnit QVMeasurementUnit::initWithStringValue(const std::string& text) {
    QVMeasurementUnit length;
    length.setStringValue(text);
    return length;
}

QVMeasurementUnit QVMeasurementUnit::initWithValue(double value, int32_t unit) {
    QVMeasurementUnit length;
    length.setValue(value, unit);
    return length;
}

void QVMeasurementUnit::setMeasurementUnit(int32_t unit, double dpi) {
    unit = validUnit(unit);
    // The conversion reads the old unit_, so it must come before unit_ changes.
    value_ = valueInUnit(unit, dpi);
    unit_ = unit;
}

void QVMeasurementUnit::setValue(double value, int32_t unit) {
    value_ = value;
    unit_ = validUnit(unit);
}

double QVMeasurementUnit::valueInUnit(int32_t unit, double dpi) const {
    unit = validUnit(unit);
    // The same unit returns the value untouched, free of rounding noise and whatever the dpi.
    if (unit == unit_) return value_;
    // 36 points at 144 dpi: 36 / 72 is 0.5 inch, times 1.0 and then 144 gives 72 pixels. From
    // pixels, the dpi is divided out first.
    double inches = unit_ == pixelUnit ? value_ / dpi : value_;
    inches /= units[unit_].perInch;
    double result = inches * units[unit].perInch;
    return unit == pixelUnit ? result * dpi : result;
}

std::string QVMeasurementUnit::stringValueInUnit(int32_t unit, double dpi) const {
    unit = validUnit(unit);
    // Quantised to 1/1024 first, so that a length that is one unit up to conversion noise is
    // written in the singular.
    double x = std::trunc(valueInUnit(unit, dpi) * 1024 + 0.5) / 1024;
    const UnitInfo& info = units[unit];
    // The singular needs exactly 1 after quantising: 1.004 inches becomes 1028 / 1024 and is
    // written "1.00 inches".
    const char* name = x == 1 ? info.names[0] : info.plurals[0];
    std::string number = format("%.*f", info.decimals, x);
    // A negative length that rounds to zero is written as plain zero.
    if (number[0] == '-' && number.find_first_of("123456789") == std::string::npos)
        number.erase(0, 1);
    return number + " " + name;
}

std::string QVMeasurementUnit::fullStringValue() const {
    return format("%.8f %s", value_, units[unit_].names[0]);
}

void QVMeasurementUnit::roundToDigits() {
    double p = std::pow(10.0, units[unit_].decimals);
    // With two decimals, 2.346 becomes floor(235.1) / 100, which is 2.35.
    value_ = std::floor(p * value_ + 0.5) / p;
}

void QVMeasurementUnit::setStringValue(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!lower.empty() && Scanner::isWhiteSpace(lower.back())) lower.pop_back();

    size_t wordStart = lower.size();
    while (wordStart > 0 && !endsNumber(lower[wordStart - 1])) --wordStart;
    // The word is what follows the last digit, white space, point or comma: "mm" in "12 mm", and
    // empty in "72".
    const std::string word = lower.substr(wordStart);

    unit_ = pointUnit;
    for (int32_t index = 0; index < static_cast<int32_t>(units.size()); ++index) {
        for (int slot = 0; slot < 3; ++slot) {
            const char* name = units[index].names[slot];
            const char* plural = units[index].plurals[slot];
            // Empty slots must not match an empty word, or a bare "72" would end up as
            // millimetres, the last row with such a slot.
            if ((*name && word == name) || (*plural && word == plural)) unit_ = index;
        }
    }
    value_ = doubleValue(lower);
}
