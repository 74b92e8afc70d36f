/*
 * Turns OpenStep text into a PropertyList or a table of strings. Both public functions run a
 * Reader, whose methods share one position in the text: skipSpace moves it to the next token,
 * readValue chooses a reader by the first character, and containers call readValue again for their
 * items. A method that fails records the error and returns false, and its callers return at once,
 * so the first error is the one reported. Token readers expect skipSpace to have run before them.
 */
#include "platform/foundation/PropertyListParser.h"

#include "platform/foundation/Format.h"

#include <cstdint>

std::string PropertyListError::description() const {
    return format("line %d, column %d: %s", line, column, reason.c_str());
}

// The ranges are spelled out so that the answer depends neither on the locale nor on the sign of
// char. readString ends an unquoted word at the first character refused here.
bool isBareWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

namespace {

// Answers -1 for anything but a hexadecimal digit; readData and readHex4 turn that into their
// errors.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends one code point as one to four bytes: 0xE9 becomes C3 A9. The four-byte branch relies on
// the code being at most 0x10FFFF, which is the highest a surrogate pair can give, and
// readUnicodeEscape lets no lone surrogate through.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A recursive-descent reader over the text. Every loop consumes at least one byte or stops, and
// nesting is bounded by kPropertyListMaxDepth, so hostile text ends in an error, not a hang or
// a stack overflow. The first error stops the reading.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {
        // Only the position moves, so error offsets and first-line columns still count these three
        // bytes.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a UTF-8 byte order mark
    }

    std::optional<PropertyList> readPropertyList() {
        PropertyList value;
        if (!skipSpace()) return std::nullopt;
        // Text with nothing but white space and comments is an error here, while readStrings
        // answers an empty table for it.
        if (atEnd()) {
            fail("no property list in the text");
            return std::nullopt;
        }
        if (!readValue(value, 0) || !skipSpace()) return std::nullopt;
        if (!atEnd()) {
            fail("unexpected text after the property list");
            return std::nullopt;
        }
        return value;
    }

    std::optional<std::map<std::string, std::string>> readStrings() {
        std::map<std::string, std::string> table;
        for (;;) {
            if (!skipSpace()) return std::nullopt;
            if (atEnd()) return table;
            std::string key, value;
            if (!readString(key, "a key")) return std::nullopt;
            if (!skipSpace()) return std::nullopt;
            // A lone key stands for itself. At the end of the text peek gives a NUL, which is
            // neither ';' nor '=', so a key cut off there fails below.
            if (peek() == ';') {
                value = key;
            } else {
                if (peek() != '=') {
                    fail("expected '=' or ';' after the key");
                    return std::nullopt;
                }
                ++pos_;
                if (!skipSpace() || !readString(value, "a value") || !skipSpace()) return std::nullopt;
                if (peek() != ';') {
                    fail("expected ';' after the value");
                    return std::nullopt;
                }
            }
            // Both branches arrive here with the position on the ';'.
            ++pos_;
            table[key] = std::move(value);
        }
    }

    const PropertyListError& error() const { return error_; }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // The NUL at the end spares callers a bounds check, but a NUL byte in the text looks the same,
    // so atEnd must decide where the difference matters.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    // Returns false, so that a reader can record the error and give up in one statement.
    bool fail(const std::string& reason) { return failAt(pos_, reason); }
    bool failAt(size_t offset, const std::string& reason) {
        error_.offset = offset;
        error_.line = 1;
        error_.column = 1;
        for (size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++error_.line;
                error_.column = 1;
            } else {
                ++error_.column;
            }
        }
        error_.reason = reason;
        return false;
    }

    // White space and comments; false on an unterminated comment.
    bool skipSpace() {
        while (!atEnd()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                size_t end = text_.find('\n', pos_);
                // A line comment may also be ended by the end of the text, unlike a block comment,
                // which must be closed.
                pos_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) return failAt(pos_, "unterminated comment");
                pos_ = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool readValue(PropertyList& value, int depth) {
        char c = peek();
        // The outermost value has depth 0, so 512 nested containers are read and the 513th is
        // refused before it recurses. Strings and data do not recurse and need no limit.
        if ((c == '{' || c == '(') && depth >= kPropertyListMaxDepth)
            return fail(format("nesting deeper than %d levels", kPropertyListMaxDepth));
        switch (c) {
            case '{': return readDictionary(value, depth);
            case '(': return readArray(value, depth);
            case '<': return readData(value);
            default: {
                std::string text;
                if (!readString(text, "a value")) return false;
                value = PropertyList(std::move(text));
                return true;
            }
        }
    }

    bool readDictionary(PropertyList& value, int depth) {
        // Steps over the '{' that readValue saw. The loop looks for '}' before each key, so "{}"
        // is valid, and every entry, the last included, must end in ';'.
        ++pos_;
        PropertyList::Dictionary entries;
        for (;;) {
            if (!skipSpace()) return false;
            if (atEnd()) return failAt(pos_, "unterminated dictionary");
            if (peek() == '}') break;
            std::string key;
            if (!readString(key, "a key") || !skipSpace()) return false;
            if (peek() != '=') return fail("expected '=' after the key");
            ++pos_;
            if (!skipSpace()) return false;
            // Without this check, text that ends after '=' would be reported as a missing value,
            // not as an open dictionary.
            if (atEnd()) return fail("unterminated dictionary");
            PropertyList item;
            if (!readValue(item, depth + 1) || !skipSpace()) return false;
            if (peek() != ';') return fail("expected ';' after the value");
            ++pos_;
            // Repeated keys are simply collected here; the PropertyList constructor merges them
            // afterwards in one pass.
            entries.emplace_back(std::move(key), std::move(item));
        }
        ++pos_;
        value = PropertyList(std::move(entries));
        return true;
    }

    bool readArray(PropertyList& value, int depth) {
        ++pos_;
        PropertyList::Array items;
        for (;;) {
            if (!skipSpace()) return false;
            if (atEnd()) return fail("unterminated array");
            if (peek() == ')') break;
            PropertyList item;
            // A value must follow unless ')' did, so "(a,)" has one item but "(,)" fails at the
            // comma.
            if (!readValue(item, depth + 1) || !skipSpace()) return false;
            items.push_back(std::move(item));
            if (peek() == ',') {
                ++pos_;  // a comma before ')' is allowed
            } else if (peek() != ')') {
                return fail(atEnd() ? "unterminated array" : "expected ',' or ')' in the array");
            }
        }
        ++pos_;
        value = PropertyList(std::move(items));
        return true;
    }

    bool readData(PropertyList& value) {
        size_t start = pos_++;
        Data bytes;
        // The first digit of a pair waits here, with -1 for none. It outlives the skipSpace calls,
        // so a pair may be split: "<b d>" gives 11 << 4 | 13, the single byte 0xBD.
        int high = -1;
        for (;;) {
            if (!skipSpace()) return false;
            if (atEnd()) return failAt(start, "unterminated data");
            char c = text_[pos_];
            if (c == '>') break;
            int digit = hexDigitValue(c);
            if (digit < 0) return fail("unexpected character in data");
            if (high < 0) {
                high = digit;
            } else {
                bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
                high = -1;
            }
            ++pos_;
        }
        // A digit still waiting at '>' has no partner, so the data is refused instead of being
        // padded. "<>" is valid and gives empty data.
        if (high >= 0) return fail("odd number of hexadecimal digits in data");
        ++pos_;
        value = PropertyList(std::move(bytes));
        return true;
    }

    bool readString(std::string& out, const char* what) {
        if (peek() == '"') return readQuoted(out);
        // Since '/' and ':' are word characters, "a//b" is one word; a comment is recognised only
        // where a token could begin. A bare word needs at least one character, so the empty string
        // has to be written with quotes.
        size_t start = pos_;
        while (!atEnd() && isBareWordCharacter(text_[pos_])) ++pos_;
        if (pos_ == start) {
            if (atEnd()) return fail(format("unexpected end of text, expected %s", what));
            return fail(format("unexpected character, expected %s", what));
        }
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    bool readQuoted(std::string& out) {
        // The opening quote's place is kept for the error, because an unclosed string runs to the
        // end of the text, far from its cause. Line breaks inside the quotes are taken as they
        // are.
        size_t start = pos_++;
        out.clear();
        for (;;) {
            if (atEnd()) return failAt(start, "unterminated quoted string");
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // readEscape reads its first character without a bounds check, so a backslash at the
            // very end must be caught here.
            if (atEnd()) return failAt(start, "unterminated quoted string");
            if (!readEscape(out)) return false;
        }
    }

    // The escape after a backslash. Octal escapes stand for the characters 0 to 255; an
    // unknown escape stands for the character itself.
    bool readEscape(std::string& out) {
        char c = text_[pos_];
        if (c >= '0' && c <= '7') {
            uint32_t code = 0;
            // Takes at most three digits and leaves the rest as plain text: "\1012" gives 'A'
            // (octal 101 is 65) and then '2'. The value is a code point, not a raw byte, so "\351"
            // becomes the two bytes C3 A9.
            for (int i = 0; i < 3 && !atEnd() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++i)
                code = code * 8 + static_cast<uint32_t>(text_[pos_++] - '0');
            appendUtf8(out, code);
            return true;
        }
        ++pos_;
        switch (c) {
            case 'a': out += '\a'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'v': out += '\v'; return true;
            case 'U':
            case 'u': return readUnicodeEscape(out);
            default: out += c; return true;
        }
    }

    // Demands exactly four digits, so a fifth one is ordinary text after the escape.
    bool readHex4(uint32_t& code) {
        code = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = atEnd() ? -1 : hexDigitValue(text_[pos_]);
            if (digit < 0) return fail("\\U needs four hexadecimal digits");
            code = code << 4 | static_cast<uint32_t>(digit);
            ++pos_;
        }
        return true;
    }

    // \Uxxxx is one UTF-16 unit; a surrogate pair written as two escapes is one character.
    bool readUnicodeEscape(std::string& out) {
        // The position is just behind the U, so two back is the backslash, where surrogate errors
        // point.
        size_t start = pos_ - 2;
        uint32_t code;
        if (!readHex4(code)) return false;
        // A low half is valid only after a high half, which the branch below consumes together
        // with it.
        if (code >= 0xDC00 && code <= 0xDFFF) return failAt(start, "unpaired surrogate in \\U escape");
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            // Near the end of the text substr gives fewer than two characters, which match neither
            // form, so a missing second half fails here too.
            if (text_.substr(pos_, 2) != "\\U" && text_.substr(pos_, 2) != "\\u")
                return failAt(start, "unpaired surrogate in \\U escape");
            pos_ += 2;
            if (!readHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return failAt(start, "unpaired surrogate in \\U escape");
            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, written as F0 9F 98 80.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    PropertyListError error_;
};

}  // namespace

std::optional<PropertyList> parsePropertyList(std::string_view text, PropertyListError* error) {
    Reader reader(text);
    std::optional<PropertyList> value = reader.readPropertyList();
    // The caller's error is written only on failure; after a success it keeps what it held before,
    // so the returned optional must be tested, not the error.
    if (!value && error) *error = reader.error();
    return value;
}

std::optional<std::map<std::string, std::string>> parseStringsFile(std::string_view text,
                                                                   PropertyListError* error) {
    Reader reader(text);
    auto table = reader.readStrings();
    if (!table && error) *error = reader.error();
    return table;
}
