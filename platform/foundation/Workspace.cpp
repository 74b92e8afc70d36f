/*
 * Keeps one process-wide handler in a function-local static and passes an opened path to it; while
 * it is empty, the path is logged and refused.
 */
#include "platform/foundation/Workspace.h"

#include "platform/foundation/Log.h"

namespace {

Workspace::OpenFileHandler& handler() {
    static Workspace::OpenFileHandler current;
    return current;
}

}  // namespace

void Workspace::setOpenFileHandler(OpenFileHandler replacement) { handler() = std::move(replacement); }

bool Workspace::openFile(const std::string& path) {
    if (!handler()) {
        log("No application to open %s", path.c_str());
        return false;
    }
    return handler()(path);
}
