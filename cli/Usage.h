#pragma once

#include <string>

// The usage text of clarivo-cli.
extern const char* const usageText;

// Prints "clarivo-cli: MESSAGE" and the usage text on standard error; answers exit status 2.
int usageError(const std::string& message);

// Prints "clarivo-cli: MESSAGE" on standard error; answers exit status 1.
int failure(const std::string& message);
