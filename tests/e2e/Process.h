#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A program started by the end-to-end tests: its own process group, standard output and error
// in files, never waited for without a bound, and ended with the test whatever happens.
class Process {
public:
    using Environment = std::map<std::string, std::string>;

    Process() = default;
    ~Process() { kill(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts argv[0] (searched on PATH) with the environment of this process changed by
    // `changes` (an empty value removes the variable); output goes to log (both streams, or
    // only standard error when `output` names a file for standard output).
    bool start(const std::vector<std::string>& argv, const Environment& changes,
               const std::filesystem::path& log, const std::filesystem::path& output = {});
    bool running();
    // Waits for the exit until the timeout; false when it did not come.
    bool waitForExit(std::chrono::milliseconds timeout);
    // The exit status after waitForExit; -1 when the program died from a signal.
    int exitStatus() const { return status_; }
    // Ends the whole process group: SIGTERM, then SIGKILL after a moment.
    void kill();

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = true;
    int status_ = -1;
};

struct ToolResult {
    int status = -1;  // -1: did not start, died or timed out
    std::string out;
};

// Runs a short-lived tool to its end (at most `timeout`), answering its standard output.
ToolResult runTool(const std::vector<std::string>& argv, const Process::Environment& changes,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20),
                   const std::string& input = {});
