/*
 * Turns a property list into text by one recursive walk that appends to a single output string.
 * writePropertyList starts at level 0 and each container hands level + 1 to its children, so the
 * level alone decides the indentation. String values and dictionary keys both go through
 * quotedPropertyListString, which asks isBareWord whether quotes are needed.
 */
#include "platform/foundation/PropertyListWriter.h"

#include "platform/foundation/PropertyListParser.h"

namespace {

void appendIndent(std::string& out, int level) { out.append(static_cast<size_t>(level) * 4, ' '); }

// Writes no indentation before the value and no line end after it. The caller has already placed
// it, so the same code serves the root, an array item and the right side of a dictionary entry.
void appendValue(std::string& out, const PropertyList& value, int level) {
    switch (value.kind()) {
        case PropertyList::Kind::String: out += quotedPropertyListString(*value.string()); break;
        case PropertyList::Kind::Data: {
            static const char digits[] = "0123456789abcdef";
            out += '<';
            const Data& bytes = *value.data();
            for (size_t i = 0; i < bytes.size(); ++i) {
                // The space goes before bytes 4, 8 and so on, so 8 bytes give one space and none
                // trails.
                if (i > 0 && i % 4 == 0) out += ' ';
                out += digits[bytes[i] >> 4];
                out += digits[bytes[i] & 15];
            }
            out += '>';
            break;
        }
        case PropertyList::Kind::Array: {
            const PropertyList::Array& items = *value.array();
            if (items.empty()) {
                out += "()";
                break;
            }
            out += "(\n";
            for (size_t i = 0; i < items.size(); ++i) {
                appendIndent(out, level + 1);
                appendValue(out, items[i], level + 1);
                out += i + 1 < items.size() ? ",\n" : "\n";
            }
            appendIndent(out, level);
            out += ')';
            break;
        }
        case PropertyList::Kind::Dictionary: {
            const PropertyList::Dictionary& entries = *value.dictionary();
            if (entries.empty()) {
                out += "{}";
                break;
            }
            out += "{\n";
            for (const PropertyList::Entry& entry : entries) {
                appendIndent(out, level + 1);
                out += quotedPropertyListString(entry.first);
                out += " = ";
                appendValue(out, entry.second, level + 1);
                out += ";\n";
            }
            appendIndent(out, level);
            out += '}';
            break;
        }
    }
}

}  // namespace

bool isBareWord(const std::string& text) {
    // A word opening with "//" would read back as a comment.
    if (text.empty() || text.starts_with("//")) return false;
    for (char c : text)
        if (!isBareWordCharacter(c)) return false;
    return true;
}

std::string quotedPropertyListString(const std::string& text) {
    if (isBareWord(text)) return text;
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        // char may be signed. Without the cast the bytes of a UTF-8 sequence would be negative and
        // pass the test for control characters.
        unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += '\\';
                    // Three octal digits, from two bits, three and three: 0x1B gives \033 and 0x7F
                    // gives \177. The fixed width keeps a digit that follows in the text apart
                    // from the escape.
                    out += static_cast<char>('0' + (byte >> 6));
                    out += static_cast<char>('0' + ((byte >> 3) & 7));
                    out += static_cast<char>('0' + (byte & 7));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string writePropertyList(const PropertyList& value) {
    std::string out;
    appendValue(out, value, 0);
    out += '\n';
    return out;
}
