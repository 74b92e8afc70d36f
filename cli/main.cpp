// clarivo-cli: the engine without a display.
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/ApplyCommand.h"
#include "cli/DescribeCommand.h"
#include "cli/InfoCommand.h"
#include "cli/PreviewCommand.h"
#include "cli/Usage.h"

namespace {

int runCommand(int argc, char** argv) {
    if (argc < 2) return usageError("no command given");
    const std::string command = argv[1];
    if (command == "--help") {
        std::fputs(usageText, stdout);
        return 0;
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "info") return infoCommand(arguments);
    if (command == "export") return exportCommand(arguments);
    if (command == "apply") return applyCommand(arguments);
    if (command == "preview") return previewCommand(arguments);
    if (command == "describe") return describeCommand(arguments);
    return usageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit fails with EFBIG, as one to a full disk does, instead of
    // ending the command with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // A picture too large for the memory ends the command like an unreadable one; nothing has
    // been written, since every output is replaced atomically.
    try {
        return runCommand(argc, argv);
    } catch (const std::bad_alloc&) {
        return failure("not enough memory");
    }
}
