/*
 * Runs apply over a batch: options are parsed, a plan pairs inputs with outputs, and worker
 * processes carry it out while this side counts and reports. Refused jobs are counted as failures
 * before the workers start, because the workers skip them. The outcomes come back through
 * callbacks in this process, so the counters need no locking. The exit status and the summary both
 * come from these counters.
 */
#include "cli/BatchCommand.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "cli/BatchOptions.h"
#include "cli/BatchPlan.h"
#include "cli/BatchWorkers.h"
#include "cli/ProgressLine.h"
#include "cli/Usage.h"

namespace {

std::vector<std::string> namesFromStandardInput() {
    std::vector<std::string> names;
    for (std::string line; std::getline(std::cin, line);) {
        // Lists with CRLF line ends would otherwise leave a carriage return in each file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

// The reason as one line about the input: the readers name the file already.
std::string aboutInput(const std::string& input, const std::string& reason) {
    return reason.find(input) != std::string::npos ? reason : input + ": " + reason;
}

}  // namespace

int batchApplyCommand(const std::vector<std::string>& arguments) {
    BatchOptions options;
    std::string error;
    if (!options.parse(arguments, &error)) return usageError("apply: " + error);
    const bool intoFolder = !options.outDir().empty();
    std::error_code problem;
    if (intoFolder && !std::filesystem::is_directory(options.outDir(), problem))
        return usageError("apply: --out-dir " + options.outDir() + " is not a folder");

    // Indexing two operands relies on BatchOptions::parse, which accepts nothing but exactly two
    // when no output folder is given.
    const BatchPlan plan =
        !intoFolder ? BatchPlan::single(options.operands()[0], options.operands()[1])
                    : BatchPlan::intoFolder(options.readsNames() ? namesFromStandardInput() : options.operands(),
                                            options.outDir(), options.type(), options.overwrite());
    const size_t total = plan.jobs().size();
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    BatchWorkers::Settings settings;
    settings.type = options.type();
    // With a single IN and OUT the plan refuses nothing, so an existing OUT must be replaceable
    // here as well.
    settings.overwrite = options.overwrite() || !intoFolder;
    settings.jobs = options.jobs() > 0 ? options.jobs() : cores;
    // Shares the cores among the workers: 8 cores with 3 jobs give 2 threads each, while 16 jobs
    // would give 0 and are raised to 1.
    settings.threadsPerJob = std::max(1, cores / settings.jobs);

    ProgressLine progress(intoFolder && !options.quiet() && ::isatty(STDERR_FILENO));
    size_t written = 0, failed = 0, interrupted = 0;
    auto fail = [&](const BatchPlan::Job& job, const std::string& reason) {
        ++failed;
        progress.message(intoFolder ? aboutInput(job.input, reason) : reason);
    };
    for (const BatchPlan::Job& job : plan.jobs())
        if (!job.refusal.empty()) fail(job, job.refusal);

    BatchWorkers workers(plan, options.recipe(), settings);
    // Interrupted jobs are counted apart from failures and get no message of their own.
    const bool stopped = workers.run(
        [&](size_t index, BatchWorkers::Outcome outcome, const std::string& reason) {
            if (outcome == BatchWorkers::Outcome::written) ++written;
            else if (outcome == BatchWorkers::Outcome::interrupted) ++interrupted;
            else fail(plan.jobs()[index], reason);
        },
        [&](const std::vector<size_t>& atWork) {
            // Refused jobs are part of written + failed, so the count can reach the total, which
            // includes them.
            progress.update(written + failed, total, atWork.empty() ? std::string() : plan.jobs()[atWork.front()].input);
        });
    progress.clear();

    if (intoFolder && !options.quiet()) {
        const double seconds = progress.elapsedSeconds();
        std::fprintf(stderr, "clarivo-cli: %s%zu of %zu files written, %zu failed, in %.1f s (%.1f files/s)\n",
                     stopped ? "interrupted: " : "", written, total, failed, seconds,
                     seconds > 0 ? written / seconds : 0.0);
    }
    if (stopped) {
        // Ends as the signal would have ended it, so that a calling script stops too.
        std::fflush(nullptr);
        // The default action ends the process without flushing stdio, which is why the flush comes
        // first.
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
    // A job can be interrupted without the batch being stopped, when a signal reaches one worker
    // alone; that still gives status 1.
    return failed > 0 || interrupted > 0 ? 1 : 0;
}
