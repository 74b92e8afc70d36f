/*
 * Sorts a command's arguments into options and operands, and turns text into numbers. The parser
 * fills the map and operand list that the lookups then read, so it runs first and its result is
 * checked before any lookup.
 */
#include "cli/Arguments.h"

#include <charconv>
#include <cmath>

bool Arguments::parse(const std::vector<std::string>& arguments,
                      const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flagOptions, std::string* error) {
    values_.clear();
    operands_.clear();
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is shorter than two characters and so counts as an operand.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands_.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (valueOptions.count(argument)) {
            if (i + 1 == arguments.size()) {
                *error = "option " + argument + " needs a value";
                return false;
            }
            values_[argument].push_back(arguments[++i]);
        } else if (flagOptions.count(argument)) {
            // Indexing creates an empty entry, so has() is true for a flag while values() stays
            // empty.
            values_[argument];
        } else {
            *error = "unknown option " + argument;
            return false;
        }
    }
    return true;
}

const std::vector<std::string>& Arguments::values(const std::string& option) const {
    // Static, so that the reference returned for an absent option stays valid after the call.
    static const std::vector<std::string> none;
    auto found = values_.find(option);
    return found == values_.end() ? none : found->second;
}

std::string Arguments::value(const std::string& option) const {
    const std::vector<std::string>& all = values(option);
    return all.empty() ? std::string() : all.back();
}

bool parseNumbers(const std::string& text, char separator, size_t count, double* numbers) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (p == end || *p != separator) return false;
            ++p;
        }
        if (p != end && *p == '+') return false;  // from_chars takes no plus sign; nor do we
        auto [next, problem] = std::from_chars(p, end, numbers[i]);
        if (problem != std::errc() || !std::isfinite(numbers[i])) return false;
        p = next;
    }
    // Leftover text fails: with count 2 and separator 'x', "640x480" passes but "640x480x" does
    // not.
    return p == end;
}
