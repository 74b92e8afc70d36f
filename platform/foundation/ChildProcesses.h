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

    // The slot of a child about to start with its folder, -1 when every slot is taken. Taken
    // before the child starts, so that no signal finds it running unregistered.
    static int add(const std::string& folder);
    // The child of the slot has started, the leader of the group.
    static void setGroup(int slot, pid_t group);
    static void remove(int slot);

    // Kills every registered group and removes its folder (files only, then the folder).
    // Async-signal-safe.
    static void endAll();
};
