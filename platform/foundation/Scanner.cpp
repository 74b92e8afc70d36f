/*
 * Scans a text from left to right behind one cursor, location_. A scan saves the cursor, skips
 * white space, measures or matches what stands there, and then either moves past it or puts the
 * saved value back, so a caller can try one kind of item after another. numberLength settles how
 * many characters belong to a number before anything is converted. The free functions at the end
 * run a fresh Scanner over a text for a single value.
 */
#include "platform/foundation/Scanner.h"

#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string_view>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// strtod reads the locale's decimal point; the numbers we read always use '.'.
double parseDecimal(std::string_view digits) {
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    // strtod_l needs a terminated string, which a view is not. The copy also holds it to the
    // measured length: in "0x10" only the "0" is a number here, while strtod_l would read on as
    // hexadecimal.
    std::string copy(digits);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

}  // namespace

Scanner::Scanner(std::string text) : text_(std::move(text)) {}

bool Scanner::isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void Scanner::skip() {
    if (!skipsWhiteSpace_) return;
    while (location_ < text_.size() && isWhiteSpace(text_[location_])) ++location_;
}

// Looks ahead with an index of its own, so that asking does not move the cursor.
bool Scanner::isAtEnd() const {
    size_t p = location_;
    if (skipsWhiteSpace_)
        while (p < text_.size() && isWhiteSpace(text_[p])) ++p;
    return p >= text_.size();
}

size_t Scanner::numberLength(const std::string& text, size_t start, bool allowFraction) {
    size_t p = start;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    size_t digits = 0;
    while (p < text.size() && isDigit(text[p])) ++p, ++digits;
    if (allowFraction && p < text.size() && text[p] == '.') {
        size_t q = p + 1, fraction = 0;
        while (q < text.size() && isDigit(text[q])) ++q, ++fraction;
        // A point counts only with a digit on at least one side: "5." and ".5" both have length 2,
        // while a lone "." leaves no digits and gives 0.
        if (digits + fraction > 0) {
            p = q;
            digits += fraction;
        }
    }
    if (digits == 0) return 0;
    if (allowFraction && p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
        // The exponent is taken only when a digit follows. "2e+" has length 1 and leaves "e+" for
        // the next scan.
        if (q < text.size() && isDigit(text[q])) {
            while (q < text.size() && isDigit(text[q])) ++q;
            p = q;
        }
    }
    return p - start;
}

bool Scanner::scanDouble(double* value) {
    size_t saved = location_;
    skip();
    size_t length = numberLength(text_, location_, true);
    if (length == 0) {
        location_ = saved;
        return false;
    }
    if (value) *value = parseDecimal(std::string_view(text_).substr(location_, length));
    location_ += length;
    return true;
}

bool Scanner::scanFloat(float* value) {
    double d;
    if (!scanDouble(&d)) return false;
    if (value) *value = static_cast<float>(d);
    return true;
}

bool Scanner::scanInt(int* value) {
    size_t saved = location_;
    skip();
    size_t length = numberLength(text_, location_, false);
    if (length == 0) {
        location_ = saved;
        return false;
    }
    size_t p = location_;
    bool negative = text_[p] == '-';
    if (text_[p] == '+' || text_[p] == '-') ++p;
    long long magnitude = 0;
    for (; p < location_ + length; ++p) {
        magnitude = magnitude * 10 + (text_[p] - '0');
        // Capping after each digit keeps a long run of digits from overflowing the long long. The
        // cap is one above INT_MAX for the sake of the negative side: "-2147483648" and anything
        // lower give INT_MIN, while "2147483648" is brought down to INT_MAX below.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX) signedValue = INT_MAX;
    if (value) *value = static_cast<int>(signedValue);
    location_ += length;
    return true;
}

bool Scanner::scanString(const std::string& literal) {
    size_t saved = location_;
    skip();
    // An empty literal fails instead of matching without progress. The subtraction cannot wrap,
    // because location_ never goes beyond the size of the text.
    if (literal.empty() || text_.size() - location_ < literal.size()) {
        location_ = saved;
        return false;
    }
    for (size_t i = 0; i < literal.size(); ++i) {
        char a = text_[location_ + i], b = literal[i];
        // tolower is defined for unsigned char values and EOF only, hence the casts for bytes that
        // may be negative.
        bool same = caseSensitive_ ? a == b
                                   : std::tolower(static_cast<unsigned char>(a)) ==
                                         std::tolower(static_cast<unsigned char>(b));
        if (!same) {
            location_ = saved;
            return false;
        }
    }
    location_ += literal.size();
    return true;
}

bool Scanner::scanCharacters(const std::function<bool(char)>& inSet, std::string* into) {
    size_t saved = location_;
    skip();
    size_t start = location_;
    while (location_ < text_.size() && inSet(text_[location_])) ++location_;
    if (location_ == start) {
        location_ = saved;
        return false;
    }
    if (into) *into = text_.substr(start, location_ - start);
    return true;
}

// With "  ab;c" and ";" this yields "ab" and stops at the semicolon. Called again there it takes
// nothing and fails, so a loop has to scan the literal itself before going on.
bool Scanner::scanUpToString(const std::string& literal, std::string* into) {
    size_t saved = location_;
    skip();
    size_t found = text_.find(literal, location_);
    size_t end = found == std::string::npos ? text_.size() : found;
    if (end == location_) {
        location_ = saved;
        return false;
    }
    if (into) *into = text_.substr(location_, end - location_);
    location_ = end;
    return true;
}

double doubleValue(const std::string& text) {
    Scanner scanner(text);
    double value = 0;
    return scanner.scanDouble(&value) ? value : 0.0;
}

float floatValue(const std::string& text) { return static_cast<float>(doubleValue(text)); }

int intValue(const std::string& text) {
    Scanner scanner(text);
    int value = 0;
    return scanner.scanInt(&value) ? value : 0;
}
