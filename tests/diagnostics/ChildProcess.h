#pragma once

#include <functional>
#include <string>

// What a child process left behind: everything it wrote to standard error and how it ended.
struct ChildResult {
    std::string errorOutput;
    bool exited = false;
    int exitStatus = -1;
    bool signaled = false;
    int signal = 0;
};

// Runs body in a forked child with standard error captured and core dumps off. A body that
// returns ends the child with status 99.
ChildResult runChild(const std::function<void()>& body);
