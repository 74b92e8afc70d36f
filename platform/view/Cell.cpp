/*
 * Keeps the value as text and, when it was set as a number, the number beside it, which the
 * numeric getters prefer over parsing. Setters notify observers last, so a callback sees the
 * finished change.
 */
#include "platform/view/Cell.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/foundation/Scanner.h"

double Cell::doubleValue() const { return number_ ? *number_ : ::doubleValue(string_); }

float Cell::floatValue() const { return static_cast<float>(doubleValue()); }

int Cell::intValue() const {
    if (!number_) return ::intValue(string_);
    // Converting NaN or an out-of-range double to int is undefined, hence the checks: -2.9 gives
    // -2, 1e12 gives INT_MAX.
    const double v = std::trunc(*number_);
    if (std::isnan(v)) return 0;
    if (v <= INT_MIN) return INT_MIN;
    if (v >= INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

void Cell::setStringValue(const std::string& value) {
    string_ = value;
    // A number left here would override the new text.
    number_.reset();
    observers_.notify();
}

void Cell::setDoubleValue(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating null, so result.ptr marks the end.
    string_.assign(text, result.ptr);
    number_ = value;
    observers_.notify();
}

void Cell::setIntValue(int value) {
    string_ = std::to_string(value);
    number_ = value;
    observers_.notify();
}

void Cell::setTitle(const std::string& title) {
    title_ = title;
    observers_.notify();
}

void Cell::setState(int state) {
    state_ = state;
    observers_.notify();
}

void Cell::setEnabled(bool flag) {
    enabled_ = flag;
    observers_.notify();
}
