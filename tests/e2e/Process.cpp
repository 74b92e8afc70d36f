/*
 * Starts child programs for the tests, either as a Process that lives on beside the test or
 * through runTool, which waits and returns the output. Both go through spawn, which gives each
 * child its own process group, and both poll with waitpid against a deadline, so a hanging child
 * cannot hang the test.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> environmentWith(const Process::Environment& changes) {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t equals = entry.find('=');
        // Splits at the first equals sign, so a value may hold more of them: A=b=c gives key A and
        // value b=c.
        if (equals != std::string::npos) all[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    for (const auto& [key, value] : changes) {
        if (value.empty()) all.erase(key);
        else all[key] = value;
    }
    std::vector<std::string> result;
    for (const auto& [key, value] : all) result.push_back(key + "=" + value);
    return result;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& t : texts) result.push_back(t.data());
    result.push_back(nullptr);
    return result;
}

// Forks a child in a process group of its own with stdin from `in` (or /dev/null), stdout to
// `out` and stderr to `err`.
pid_t spawn(std::vector<std::string> argv, const Process::Environment& changes, int in, int out, int err) {
    std::vector<std::string> env = environmentWith(changes);
    // Everything that allocates is done before the fork; in the child of a threaded process an
    // allocator lock could stay held forever.
    std::vector<char*> args = pointers(argv), envp = pointers(env);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Process::kill() and the timeout in runTool signal the negative pid, which reaches only a
    // group led by this child.
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDONLY);
    dup2(in >= 0 ? in : null, 0);
    dup2(out, 1);
    dup2(err, 2);
    execvpe(args[0], args.data(), envp.data());
    // Reached only if the exec failed. The parent has its pid already, so the failure shows as
    // exit status 127 and not as a false from start().
    _exit(127);
}

}  // namespace

bool Process::start(const std::vector<std::string>& argv, const Environment& changes,
                    const std::filesystem::path& log, const std::filesystem::path& output) {
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int out = output.empty() ? err : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0 && out >= 0) pid_ = spawn(argv, changes, -1, out, err);
    // Without an output file both names hold one descriptor, which must be closed only once.
    if (out != err && out >= 0) close(out);
    if (err >= 0) close(err);
    reaped_ = pid_ <= 0;
    return pid_ > 0;
}

bool Process::running() {
    // Once reaped, the pid may belong to another process, so it is not waited for again and
    // status_ stays as recorded.
    if (reaped_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    reaped_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

bool Process::waitForExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void Process::kill() {
    // With pid_ at -1 the negation below would signal process 1, and with 0 the caller's own
    // group.
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    if (!waitForExit(std::chrono::seconds(3))) {
        ::kill(-pid_, SIGKILL);
        waitForExit(std::chrono::seconds(3));
    }
    ::kill(-pid_, SIGKILL);  // whatever the group left behind
    pid_ = -1;
}

ToolResult runTool(const std::vector<std::string>& argv, const Process::Environment& changes,
                   std::chrono::milliseconds timeout, const std::string& input) {
    char outName[] = "/tmp/clarivo-e2e-tool-XXXXXX";
    const int out = mkstemp(outName);
    char inName[] = "/tmp/clarivo-e2e-input-XXXXXX";
    const int in = input.empty() ? -1 : mkstemp(inName);
    ToolResult result;
    if (out < 0) return result;
    if (in >= 0) {
        std::ofstream(inName, std::ios::binary) << input;
        lseek(in, 0, SEEK_SET);
    }
    const int null = open("/dev/null", O_WRONLY);
    const pid_t pid = spawn(argv, changes, in, out, null);
    close(null);
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    bool done = false;
    // When time runs out, done stays false, so the status remains -1 although the killed tool is
    // reaped; what it printed until then is still returned.
    while (pid > 0 && !(done = waitpid(pid, &status, WNOHANG) == pid)) {
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    std::ifstream file(outName, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    result.out = text.str();
    close(out);
    unlink(outName);
    if (in >= 0) {
        close(in);
        unlink(inName);
    }
    return result;
}
