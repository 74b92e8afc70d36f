/*
 * Prints the text representation of one tool, with its --set values, to standard output. The
 * session is set up from the arguments, then activated, and only then asked for its module's text.
 */
#include "cli/DescribeCommand.h"

#include <cstdio>

#include "cli/Arguments.h"
#include "cli/ToolSession.h"
#include "cli/Usage.h"
#include "engine/Module.h"

int describeCommand(const std::vector<std::string>& arguments) {
    Arguments args;
    std::string error;
    if (!args.parse(arguments, {"--tool", "--set"}, {}, &error)) return usageError("describe: " + error);
    if (!args.has("--tool")) return usageError("describe needs --tool NAME");
    if (!args.operands().empty()) return usageError("describe takes no files");
    ToolSession session;
    if (!session.setUp(args, &error)) return usageError("describe: " + error);
    // No picture is involved, hence the null argument.
    session.activate(nullptr);
    const std::string text = session.module().lumoraActionRepresentation();
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The text may still sit in the stdio buffer, so a full disk or closed output can first show
    // up at this flush.
    return std::fflush(stdout) == 0 ? 0 : failure("cannot write the description");
}
