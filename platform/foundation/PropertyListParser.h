#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Where and why a property-list text could not be read.
struct PropertyListError {
    size_t offset = 0;  // bytes from the start of the text
    int line = 1;       // counted from 1
    int column = 1;     // bytes from the start of the line, counted from 1
    std::string reason;

    // "line 3, column 7: unterminated quoted string"
    std::string description() const;
};

// Arrays and dictionaries nested deeper than this are refused rather than followed.
constexpr int kPropertyListMaxDepth = 512;

// Reads one OpenStep text property list: { key = value; ... }, ( a, b ), "quoted" strings with
// \n \t \\ \" \ooo \Uxxxx escapes, bare words of [A-Za-z0-9_$+/:.-], <hex data>, with /* */
// and // comments anywhere white space may stand. Anything but white space and comments after
// the value is an error. Never throws; on failure answers nothing and fills the error.
std::optional<PropertyList> parsePropertyList(std::string_view text, PropertyListError* error = nullptr);

// Reads a strings file: "key" = "value"; pairs (a lone "key"; maps the key to itself), with
// comments. A repeated key keeps its last value.
std::optional<std::map<std::string, std::string>> parseStringsFile(std::string_view text,
                                                                   PropertyListError* error = nullptr);

// True for the characters a bare word may hold.
bool isBareWordCharacter(char c);
