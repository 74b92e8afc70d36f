#pragma once

#include <string>
#include <vector>

// clarivo-cli info FILE: the picture's layout, one "key: value" line each. Answers the exit
// status.
int infoCommand(const std::vector<std::string>& arguments);
