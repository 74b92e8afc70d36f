#pragma once

#include <string>
#include <vector>

// clarivo-cli export --type N IN OUT: the picture through the pixel store, written as export
// type N. Answers the exit status.
int exportCommand(const std::vector<std::string>& arguments);
