/*
 * Keeps a fixed table of children so that a signal handler can kill them and delete their folders.
 * A slot is claimed by add, given its process group by setGroup once the child runs, and released
 * by remove; endAll walks the table from the handler. Because the handler may interrupt any of
 * these, the table uses atomics and fixed arrays, with no locks or heap memory.
 */
#include "platform/foundation/ChildProcesses.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

// A slot goes from freeSlot to filling while its folder is copied, then to taken; endAll looks at
// taken slots only, so it does not meet a half-written path.
enum : int { freeSlot, filling, taken };

struct Slot {
    std::atomic<int> state{freeSlot};
    std::atomic<pid_t> group{0};  // 0 before the child has started
    char folder[PATH_MAX];
};

Slot slots[ChildProcesses::capacity];

// Empties the folder and removes it, with system calls only.
void removeFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    alignas(8) char buffer[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (long offset = 0; offset < n;) {
            // struct linux_dirent64: inode, offset, record length, type, then the name.
            unsigned short length;
            // The two fields before the length take 8 + 8 bytes, hence offset 16; 2 bytes of
            // length and 1 of type put the name at 19.
            memcpy(&length, buffer + offset + 16, sizeof length);
            const char* name = buffer + offset + 19;
            if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0) ::unlinkat(fd, name, 0);
            offset += length;
        }
    }
    ::close(fd);
    ::rmdir(folder);
}

void endOnSignal(int number) {
    ChildProcesses::endAll();
    ::signal(number, SIG_DFL);
    ::raise(number);  // blocked until this handler returns, then it ends the program
}

void handleTerminationSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int number : {SIGHUP, SIGINT, SIGTERM}) {
        struct sigaction current {};
        // Installed only over the default action, so a signal that is ignored or already handled
        // keeps its treatment.
        if (::sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action {};
        action.sa_handler = endOnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, nullptr);
    }
}

}  // namespace

int ChildProcesses::add(const std::string& folder) {
    if (folder.size() >= PATH_MAX) return -1;
    handleTerminationSignals();
    for (int i = 0; i < capacity; ++i) {
        int state = freeSlot;
        if (!slots[i].state.compare_exchange_strong(state, filling)) continue;
        memcpy(slots[i].folder, folder.c_str(), folder.size() + 1);
        // Clears the group of the slot's former child before the slot becomes visible as taken.
        slots[i].group.store(0);
        slots[i].state.store(taken, std::memory_order_release);
        return i;
    }
    return -1;
}

void ChildProcesses::setGroup(int slot, pid_t group) {
    if (slot >= 0 && slot < capacity) slots[slot].group.store(group, std::memory_order_release);
}

void ChildProcesses::remove(int slot) {
    if (slot >= 0 && slot < capacity) slots[slot].state.store(freeSlot, std::memory_order_release);
}

void ChildProcesses::endAll() {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != taken) continue;
        // Zero must be skipped: kill with 0 would hit the program's own process group.
        if (const pid_t group = slot.group.load(std::memory_order_acquire); group > 0) {
            ::kill(-group, SIGKILL);
            ::waitpid(group, nullptr, 0);  // dead, so it writes nothing more into its folder
        }
        removeFolder(slot.folder);
    }
}
