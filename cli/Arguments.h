#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// The arguments of one command: options (`--name VALUE` or `--name`) and operands, in any
// order. An option's value is always the next argument, so it may begin with a minus sign.
// After `--` every argument is an operand.
class Arguments {
public:
    // false, with the reason in error, for an unknown option or an option without its value.
    bool parse(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flagOptions, std::string* error);

    bool has(const std::string& option) const { return values_.count(option) > 0; }
    // The values of an option in the order given; empty when it was not given.
    const std::vector<std::string>& values(const std::string& option) const;
    // The last value given; empty when none.
    std::string value(const std::string& option) const;
    const std::vector<std::string>& operands() const { return operands_; }

private:
    std::map<std::string, std::vector<std::string>> values_;
    std::vector<std::string> operands_;
};

// Exactly count finite decimal numbers separated by the separator ("3,4" or "640x480"); false
// for anything else.
bool parseNumbers(const std::string& text, char separator, size_t count, double* numbers);
