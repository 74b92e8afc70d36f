#include "diagnostics/BacktraceLine.h"

#include <cstring>

namespace {

struct Name {
    const char* text = nullptr;
    size_t length = 0;

    bool operator==(const char* other) const {
        return std::strlen(other) == length && std::memcmp(text, other, length) == 0;
    }
};

// A member function as its mangled name tells it: the scope (class and enclosing classes or
// namespaces), the function's name, whether it is a constructor or destructor, whether it is
// certainly an instance method (qualified const, volatile or by reference), and whether it
// takes parameters.
struct Member {
    static constexpr int maxParts = 16;
    Name parts[maxParts];
    int count = 0;
    bool constructor = false;
    bool destructor = false;
    bool instance = false;
    bool hasParameters = false;
};

// <length><identifier>, the identifier checked to lie within the text.
bool parseSourceName(const char*& p, Name* name) {
    size_t length = 0;
    if (*p < '1' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') {
        length = length * 10 + static_cast<size_t>(*p++ - '0');
        if (length > 4096) return false;
    }
    for (size_t i = 0; i < length; ++i)
        if (p[i] == '\0') return false;
    *name = {p, length};
    p += length;
    return true;
}

bool parseMember(const char* symbol, Member* member) {
    if (std::strncmp(symbol, "_ZN", 3) != 0) return false;
    const char* p = symbol + 3;
    while (*p == 'r' || *p == 'V' || *p == 'K') {
        member->instance = true;
        ++p;
    }
    if (*p == 'R' || *p == 'O') {
        member->instance = true;
        ++p;
    }
    if (p[0] == 'S' && p[1] == 't') {
        member->parts[member->count++] = {"std", 3};
        p += 2;
    }
    while (*p != 'E') {
        if (member->constructor || member->destructor || member->count == Member::maxParts)
            return false;  // a constructor or destructor ends the name
        if (*p == 'B') {  // an ABI tag such as B5cxx11 qualifies the name before it
            Name tag;
            ++p;
            if (member->count == 0 || !parseSourceName(p, &tag)) return false;
        } else if (p[0] == 'C' && p[1] >= '1' && p[1] <= '3') {
            member->constructor = true;
            p += 2;
        } else if (p[0] == 'D' && (p[1] == '0' || p[1] == '1' || p[1] == '2')) {
            member->destructor = true;
            p += 2;
        } else {
            Name name;
            if (!parseSourceName(p, &name)) return false;
            if (name.length >= 10 && std::memcmp(name.text, "_GLOBAL__N", 10) == 0) return false;
            member->parts[member->count++] = name;
        }
    }
    ++p;
    int scopeParts = member->constructor || member->destructor ? member->count : member->count - 1;
    if (scopeParts < 1) return false;
    // The parameter types follow; a clone suffix (".cold", ".isra.0") may follow them.
    size_t parameters = std::strcspn(p, ".");
    if (parameters == 0) return false;  // not a function
    member->hasParameters = !(parameters == 1 && *p == 'v');
    return true;
}

}  // namespace

bool appendMethodLine(const char* symbol, LineBuffer& line) {
    Member member;
    if (!symbol || !parseMember(symbol, &member)) return false;
    int scopeParts = member.constructor || member.destructor ? member.count : member.count - 1;
    const Name& className = member.parts[scopeParts - 1];
    bool classOperation = !member.instance && scopeParts == 1 && className == "QVError";

    line.append(classOperation ? '+' : '-');
    line.append('[');
    for (int i = 0; i < scopeParts; ++i) {
        if (i) line.append("::");
        line.append(member.parts[i].text, member.parts[i].length);
    }
    line.append(' ');
    if (member.destructor) line.append('~');
    const Name& method = member.constructor || member.destructor ? className : member.parts[member.count - 1];
    line.append(method.text, method.length);
    if (member.hasParameters) line.append(" Unknown method");
    line.append(']');
    return true;
}

void appendFunctionLine(const unsigned long (&words)[4], LineBuffer& line) {
    line.append("function (");
    for (int i = 0; i < 4; ++i) {
        if (i) line.append(", ");
        line.append("0x");
        line.appendHex(words[i], 6);
    }
    line.append(')');
}
