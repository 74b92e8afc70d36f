#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/foundation/Data.h"

// One run of the gs program drawing a PostScript or PDF program onto a page of a fixed size,
// at 72 pixels per inch, as a raw PPM. It starts at once and runs on its own: poll() takes
// what gs has said and notes its end without ever waiting, so an event loop goes on
// meanwhile; wait() is for programs without one. gs runs with -dSAFER in a private folder, in
// a process group of its own, and never outlives us: it is killed when the job goes, on a
// termination signal (ChildProcesses), and by the kernel when the thread that started it ends
// however it ends (a parent-death signal). Start jobs from a thread that outlives them.
class GhostscriptJob {
public:
    // A running job, or one that has already failed to start.
    static std::unique_ptr<GhostscriptJob> start(const Data& program, bool isPDF, int pixelsWide,
                                                 int pixelsHigh);
    ~GhostscriptJob();
    GhostscriptJob(const GhostscriptJob&) = delete;
    GhostscriptJob& operator=(const GhostscriptJob&) = delete;

    // Readable whenever poll() has something to do; -1 once the job has finished.
    int descriptor() const { return finished_ ? -1 : events_; }
    // Reads what gs has said so far and notes its end, never waiting. True once finished.
    bool poll();
    // The time limit of the seconds given has passed: gs is killed, the job has failed.
    void stop(double limit);
    // Polls until the job finishes, stopping it after limit seconds.
    void wait(double limit);

    bool isFinished() const { return finished_; }
    // Once finished: the page gs made (its PPM file), or why there is none, a line for the log.
    bool succeeded() const { return finished_ && failure_.empty(); }
    const Data& page() const { return page_; }
    const std::string& failure() const { return failure_; }
    // The process group gs runs in while it runs, else 0.
    pid_t processGroup() const { return pid_; }

private:
    GhostscriptJob() = default;
    bool launch(const Data& program, bool isPDF, int pixelsWide, int pixelsHigh);
    // Kills gs's process group and reaps gs, when it runs.
    void killProcess();
    // Finished, with the reason of the failure or none.
    void end(std::string failure);
    void finish(int status);
    void closeDescriptors();

    std::string folder_;  // removed with everything in it when the job ends
    pid_t pid_ = 0;
    int slot_ = -1;     // in ChildProcesses
    int output_ = -1;   // gs's standard output and error
    int process_ = -1;  // readable when gs has ended
    int events_ = -1;   // readable when either is
    std::string said_;  // the start of what gs said
    bool finished_ = false;
    Data page_;
    std::string failure_;
};
