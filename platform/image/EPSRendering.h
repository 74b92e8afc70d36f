#pragma once

#include <functional>
#include <memory>

class BitmapImageRep;
class EPSImageRep;
class GhostscriptJob;

// A vector picture rendered while the run loop goes on: gs draws it in the background, the
// current run loop watches its output and its end and counts the picture's time limit, and
// the completion runs from the loop with the page, or with nullptr once the reason is in the
// log. Renderings belong to the program: each ends when it has run its completion, and those
// still running end with the program, gs killed.
class EPSRendering {
public:
    using Completion = std::function<void(std::shared_ptr<BitmapImageRep> page)>;

    static void start(std::shared_ptr<const EPSImageRep> picture, Completion done);
    // The renderings that have not ended yet.
    static size_t runningCount();

    ~EPSRendering();

private:
    EPSRendering() = default;
    void watch();
    void poll();
    void end();

    std::shared_ptr<const EPSImageRep> picture_;
    std::unique_ptr<GhostscriptJob> job_;
    Completion done_;
};
