/*
 * Spreads the jobs of a plan over forked worker processes and gathers their results. The parent
 * sends a job number down a worker's command pipe and gets back one line with the number, an
 * outcome letter and a reason; each reply brings the next job. Closing the command pipe tells a
 * worker to end, and the end of its result pipe tells the parent that it is gone. A signal sets a
 * flag that parent and workers check between steps, and a self-pipe wakes the parent's poll.
 */
#include "cli/BatchWorkers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/PictureFile.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Recipe.h"
#include "export/ExportTypes.h"
#include "platform/image/BitmapImageRep.h"

namespace {

// A type that a signal handler may write; each forked worker has its own copy.
volatile sig_atomic_t stopRequested = 0;
int wakeUp[2] = {-1, -1};  // the parent's self-pipe: a signal wakes its poll

// The flag is set before the write, so a byte lost to a full pipe does no harm. errno is restored
// because the handler can run between a failed call and the test of its errno.
void onStopSignal(int) {
    stopRequested = 1;
    if (wakeUp[1] >= 0) {
        const int saved = errno;
        [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], "!", 1);
        errno = saved;
    }
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // A worker blocked in read() resumes it after the signal, so an idle worker ends only when the
    // parent closes its command pipe. poll() is not restarted and returns with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopped() { return stopRequested != 0; }

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // A signal before any byte was written is no failure; a short write goes on with what is
        // left.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// One line from the descriptor, without its line feed; false at the end.
bool readLine(int fd, std::string* line) {
    line->clear();
    char c = 0;
    for (;;) {
        // One byte at a time, since no buffer is kept between calls: whatever follows the line
        // feed stays in the pipe for poll() to report.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // A line cut off by the writer's end is dropped, so half a reply is not taken for a
        // result.
        if (n <= 0) return false;
        if (c == '\n') return true;
        line->push_back(c);
    }
}

// Stands in for a reason when runJob() was stopped, so that one string can carry all three
// outcomes.
const char* const interruptedMark = "\x01";

}  // namespace

// Plan and recipe are held by reference and must outlive this object.
BatchWorkers::BatchWorkers(const BatchPlan& plan, const Recipe& recipe, Settings settings)
    : plan_(plan), recipe_(recipe), settings_(settings) {}

// Returns an empty string when the output was written, interruptedMark when stopped, and otherwise
// the reason for the failure.
std::string BatchWorkers::runJob(const BatchPlan::Job& job) {
    int compression = 0;
    float factor = 0;
    std::string error;
    std::shared_ptr<CompactBitmap> store = openPictureStore(job.input, &compression, &factor, &error);
    if (!store) return error;
    int type = settings_.type >= 0 ? settings_.type : prudentExportTypeForFile(job.input, compression, factor);
    if (type < 0) type = 1;  // TIFF with LZW where no type fits
    HeadlessContext document;
    document.setBitmap(store);
    // The flag is tested once more after the commit, so a signal that comes after the last step
    // still prevents the write.
    if (recipe_.commitOnto(store, &stopped) || stopped()) return interruptedMark;
    // The plan checked this before the batch began; the file may have appeared since.
    if (!settings_.overwrite && std::filesystem::exists(job.output)) return job.output + " exists (--overwrite replaces it)";
    // The wrapper shares the store's pixels and lives only for this call.
    if (!saveBitmap(*store->nsBitmapRepresentation(), job.output, type, &error)) return error;
    return std::string();
}

void BatchWorkers::workerMain(int commands, int results) {
    std::string line;
    while (!stopped() && readLine(commands, &line)) {
        const size_t job = std::strtoul(line.c_str(), nullptr, 10);
        std::string reason;
        try {
            reason = runJob(plan_.jobs()[job]);
        } catch (const std::bad_alloc&) {
            reason = "not enough memory";
        }
        // A line feed inside the reason would be read by the parent as the end of the reply.
        for (char& c : reason)
            if (c == '\n') c = ' ';
        const char* outcome = reason.empty() ? "W" : (reason == interruptedMark ? "I" : "F");
        if (*outcome == 'I') reason.clear();
        if (!writeAll(results, std::to_string(job) + " " + outcome + " " + reason + "\n")) break;
    }
    // Nothing of the parent's is torn down here: its objects belong to the parent.
    std::fflush(nullptr);
    // Skips the exit handlers and static destructors copied from the parent.
    _exit(0);
}

// Returns in the parent alone; the child goes into workerMain() and does not come back.
bool BatchWorkers::start(Worker& worker) {
    int commands[2], results[2];
    if (::pipe2(commands, O_CLOEXEC) != 0) return false;
    if (::pipe2(results, O_CLOEXEC) != 0) {
        ::close(commands[0]), ::close(commands[1]);
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {commands[0], commands[1], results[0], results[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // The other workers' pipes stay open in this copy of the parent; they are closed so
        // that a worker's end is seen by the parent alone.
        for (const Worker& other : workers_)
            for (int fd : {other.commands, other.results})
                if (fd >= 0) ::close(fd);
        ::close(wakeUp[0]), ::close(wakeUp[1]);
        // Keeps the signal handler from writing to a descriptor number that may since belong to
        // another file.
        wakeUp[0] = wakeUp[1] = -1;
        ::close(commands[1]), ::close(results[0]);
        // A value already in the environment wins. Set after the fork, it leaves the parent's
        // environment alone.
        if (!std::getenv("CLARIVO_THREADS")) ::setenv("CLARIVO_THREADS", std::to_string(settings_.threadsPerJob).c_str(), 1);
        workerMain(commands[0], results[1]);
    }
    ::close(commands[0]), ::close(results[1]);
    worker = Worker{pid, commands[1], results[0], -1, {}};
    return true;
}

// Hands out the next job that is not refused: with jobs 0 and 2 of 4 refused, the calls give 1,
// then 3.
void BatchWorkers::dispatch(Worker& worker) {
    while (next_ < plan_.jobs().size() && !plan_.jobs()[next_].refusal.empty()) ++next_;
    if (next_ == plan_.jobs().size() || stopped()) {
        // Nothing more to do: the worker sees the end of its commands and ends.
        if (worker.commands >= 0) ::close(worker.commands);
        worker.commands = -1;
        return;
    }
    // A worker that cannot take the job has ended; that is read next, and another takes it.
    if (!writeAll(worker.commands, std::to_string(next_) + "\n")) return;
    // next_ moves on only after the number was sent, so a job that could not be handed over stays
    // next in line.
    worker.job = static_cast<long>(next_++);
}

// May be called again on the same worker, as closed descriptors become -1. It does not wait for
// the process; the caller does that.
void BatchWorkers::retire(Worker& worker) {
    if (worker.commands >= 0) ::close(worker.commands);
    if (worker.results >= 0) ::close(worker.results);
    worker.commands = worker.results = -1;
}

std::string BatchWorkers::endReason(int status) {
    if (WIFSIGNALED(status))
        return std::string("the work on it ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "the work on it ended with status " + std::to_string(WEXITSTATUS(status));
}

bool BatchWorkers::run(const Finished& finished, const Tick& tick) {
    // Cleared so that a stop from an earlier run does not end this one.
    stopRequested = 0;
    // Non-blocking, so that the handler cannot hang on a full pipe and the draining loop ends on
    // an empty one.
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) wakeUp[0] = wakeUp[1] = -1;
    catchStopSignals();
    // A worker that is gone must not end the parent when it writes to its pipe.
    signal(SIGPIPE, SIG_IGN);

    size_t runnable = 0;
    for (const BatchPlan::Job& job : plan_.jobs()) runnable += job.refusal.empty();
    // No more workers than runnable jobs: 8 allowed and 3 runnable start 3. With none runnable the
    // loop below ends at once.
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max(settings_.jobs, 1)), runnable);
    workers_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Worker worker;
        // If some workers did start, the batch goes on with those.
        if (!start(worker)) break;
        workers_.push_back(worker);
        dispatch(workers_.back());
    }
    if (workers_.empty() && runnable > 0) {
        for (size_t i = 0; i < plan_.jobs().size(); ++i)
            if (plan_.jobs()[i].refusal.empty())
                finished(i, Outcome::failed, std::string("no worker could start: ") + std::strerror(errno));
    }

    bool forwarded = false;
    for (;;) {
        // Rebuilt each round because workers come and go. watched[i] belongs to owners[i]; the
        // wake-up pipe comes last and has no owner.
        std::vector<pollfd> watched;
        std::vector<Worker*> owners;
        for (Worker& worker : workers_) {
            if (worker.results < 0) continue;
            watched.push_back({worker.results, POLLIN, 0});
            owners.push_back(&worker);
        }
        if (watched.empty()) break;
        if (wakeUp[0] >= 0) watched.push_back({wakeUp[0], POLLIN, 0});
        if (::poll(watched.data(), watched.size(), 200) < 0 && errno != EINTR) break;

        if (stopped() && !forwarded) {
            // The signal may have reached this process alone; the workers are told too.
            forwarded = true;
            for (Worker& worker : workers_) {
                if (worker.pid > 0) ::kill(worker.pid, SIGINT);
                // An idle worker has nothing to report and is let go; a busy one keeps its pipes
                // so that its outcome can still arrive.
                if (worker.job < 0) retire(worker);
            }
        }
        if (wakeUp[0] >= 0) {
            char drain[16];
            // Bytes left here would make every later poll() return at once.
            while (::read(wakeUp[0], drain, sizeof drain) > 0) {
            }
        }
        for (size_t i = 0; i < owners.size(); ++i) {
            Worker& worker = *owners[i];
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::string line;
            if (readLine(worker.results, &line)) {
                // For "7 F not enough memory" the space is at 1, the outcome at 2 and the reason
                // starts at 4. "12 W " has its reason start at 5, its very end, and so gives an
                // empty one.
                const size_t space = line.find(' ');
                const size_t job = std::strtoul(line.c_str(), nullptr, 10);
                const char outcome = space + 1 < line.size() ? line[space + 1] : 'F';
                const std::string reason = space + 3 <= line.size() ? line.substr(space + 3) : std::string();
                worker.job = -1;
                finished(job, outcome == 'W' ? Outcome::written : outcome == 'I' ? Outcome::interrupted : Outcome::failed,
                         reason);
                if (stopped()) retire(worker);
                else dispatch(worker);
                continue;
            }
            // The worker is gone; the job it had fails alone and a new worker takes the rest.
            retire(worker);
            int status = 0;
            while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // Forgets the reaped process, so that it is neither signalled nor waited for again.
            worker.pid = -1;
            if (worker.job >= 0) {
                const size_t job = static_cast<size_t>(worker.job);
                worker.job = -1;
                // After a stop, a worker that ended without a reply counts as interrupted.
                finished(job, stopped() ? Outcome::interrupted : Outcome::failed, endReason(status));
            }
            // The new worker takes over the same slot, so the pointers in owners stay valid.
            if (!stopped() && next_ < plan_.jobs().size() && start(worker)) dispatch(worker);
        }
        std::vector<size_t> atWork;
        for (const Worker& worker : workers_)
            if (worker.job >= 0) atWork.push_back(static_cast<size_t>(worker.job));
        tick(atWork);
    }
    // Reaps the workers whose pipes were closed above without waiting for them, such as those let
    // go after a signal.
    for (Worker& worker : workers_) {
        retire(worker);
        if (worker.pid > 0) {
            int status = 0;
            while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    // The handlers go before the pipe they write to is closed.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    ::close(wakeUp[0]), ::close(wakeUp[1]);
    wakeUp[0] = wakeUp[1] = -1;
    return stopped();
}
