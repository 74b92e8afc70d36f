#pragma once

#include <sys/types.h>

#include <string>

// The child processes the program starts that must not outlive it, each the leader of a
// process group of its own with a private folder. While any is registered, a hangup, interrupt
// or terminate signal that would end the program first kills every registered group and
// removes its folder, then ends the program as it would have. A signal the program handles
// itself is left to its handler.
class ChildProcesses {
public:
    static constexpr int capacity = 64;

    // The slot of the group, -1 when every slot is taken.
    static int add(pid_t group, const std::string& folder);
    static void remove(int slot);

    // Kills every registered group and removes its folder (files only, then the folder).
    // Async-signal-safe.
    static void endAll();
};
