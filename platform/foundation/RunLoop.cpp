/*
 * Keeps one pointer to the program's run loop and answers a manual loop while it is null.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/ManualRunLoop.h"

namespace {
RunLoop* installed = nullptr;
}

RunLoop& RunLoop::current() {
    static ManualRunLoop idle;
    return installed ? *installed : idle;
}

void RunLoop::setCurrent(RunLoop* loop) { installed = loop; }
