#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Reads numbers and words from a text the way the old platform's scanner did: white space
// (blanks, tabs, line ends) is skipped before every item, numbers are the longest decimal
// prefix, and a failed scan leaves the position where it was.
class Scanner {
public:
    explicit Scanner(std::string text);

    const std::string& string() const { return text_; }
    size_t scanLocation() const { return location_; }
    void setScanLocation(size_t location) { location_ = location < text_.size() ? location : text_.size(); }
    void setCaseSensitive(bool flag) { caseSensitive_ = flag; }
    void setSkipsWhiteSpace(bool flag) { skipsWhiteSpace_ = flag; }

    // True when nothing but skippable white space is left.
    bool isAtEnd() const;

    // [+-] digits [. digits] [e [+-] digits], or [+-] . digits; at least one digit.
    bool scanDouble(double* value);
    bool scanFloat(float* value);
    // [+-] digits; clamped to the range of int.
    bool scanInt(int* value);
    // The literal text (compared without case unless case-sensitive).
    bool scanString(const std::string& literal);
    // One or more characters for which the predicate holds.
    bool scanCharacters(const std::function<bool(char)>& inSet, std::string* into);
    // Everything up to (not including) the literal or the end; fails when nothing was taken.
    bool scanUpToString(const std::string& literal, std::string* into);

    static bool isWhiteSpace(char c);

private:
    void skip();
    // Length of the decimal number at position p, or 0.
    static size_t numberLength(const std::string& text, size_t p, bool allowFraction);

    std::string text_;
    size_t location_ = 0;
    bool caseSensitive_ = false;
    bool skipsWhiteSpace_ = true;
};

// The numeric value of a text as the platform's strings give it: leading white space skipped,
// the longest numeric prefix read, 0 when the text does not begin with a number.
// "12abc" -> 12, "abc" -> 0, " -3.5e1x" -> -35.
double doubleValue(const std::string& text);
float floatValue(const std::string& text);
int intValue(const std::string& text);
