#pragma once

#include <string>
#include <vector>

// clarivo-cli apply as the batch tool: a chain of tools or a recipe, committed in one pass over
// each input and written into the output folder (or to OUT for one input); see BatchOptions.
// Exit status 0 when every file was written, 1 when any failed, 2 for wrong arguments; a
// batch stopped by SIGINT or SIGTERM ends by that signal, after its summary.
int batchApplyCommand(const std::vector<std::string>& arguments);
