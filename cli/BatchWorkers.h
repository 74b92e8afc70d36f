#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "cli/BatchPlan.h"

class Recipe;

// Runs the jobs of a batch in worker processes, each taking the next job when it has finished
// one: a picture is read, the recipe committed onto it and the result written atomically.
// Processes keep the jobs apart: each has its own document and tools, and a picture that
// brings its worker down fails alone while a new worker goes on with the rest.
//
// SIGINT and SIGTERM stop the batch: no job starts after them, and the jobs at work end at
// their next step without writing; what is written stays.
class BatchWorkers {
public:
    struct Settings {
        int type = -1;           // the export type; -1: the type a plain Save of each input chooses
        bool overwrite = false;  // an output that appeared after planning is replaced
        int jobs = 1;            // workers at once
        int threadsPerJob = 1;   // the threads each worker's commits use
    };
    enum class Outcome { written, failed, interrupted };
    using Finished = std::function<void(size_t job, Outcome outcome, const std::string& reason)>;
    // Called about five times a second, and after every finished job, with the jobs at work.
    using Tick = std::function<void(const std::vector<size_t>& atWork)>;

    BatchWorkers(const BatchPlan& plan, const Recipe& recipe, Settings settings);

    // Runs every job that the plan does not refuse; true when a signal stopped the batch.
    bool run(const Finished& finished, const Tick& tick);

private:
    struct Worker {
        pid_t pid = -1;
        int commands = -1;  // the parent writes job numbers here
        int results = -1;   // and reads one line per finished job
        long job = -1;      // the job at work, -1 when idle
        std::string pending;
    };

    bool start(Worker& worker);
    void dispatch(Worker& worker);
    void retire(Worker& worker);
    static std::string endReason(int status);
    [[noreturn]] void workerMain(int commands, int results);
    std::string runJob(const BatchPlan::Job& job);

    const BatchPlan& plan_;
    const Recipe& recipe_;
    Settings settings_;
    std::vector<Worker> workers_;
    size_t next_ = 0;  // the next job to hand out
};
