#pragma once

#include <string>
#include <vector>

// clarivo-cli describe --tool NAME [--set FIELD=TEXT]...: prints the tool's action description
// exactly as the tool makes it.
int describeCommand(const std::vector<std::string>& arguments);
