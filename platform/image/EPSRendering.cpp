#include "platform/image/EPSRendering.h"

#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/EPSImageRep.h"
#include "platform/image/GhostscriptJob.h"

namespace {

// Dropped when the program ends, which kills the gs of every rendering still running.
std::vector<std::shared_ptr<EPSRendering>>& running() {
    static std::vector<std::shared_ptr<EPSRendering>> renderings;
    return renderings;
}

}  // namespace

EPSRendering::~EPSRendering() = default;

void EPSRendering::start(std::shared_ptr<const EPSImageRep> picture, Completion done) {
    std::shared_ptr<EPSRendering> rendering(new EPSRendering);
    rendering->picture_ = std::move(picture);
    rendering->done_ = std::move(done);
    rendering->job_ = rendering->picture_->startRendering();
    running().push_back(rendering);
    EPSRendering* self = rendering.get();
    if (!self->job_ || self->job_->isFinished()) {
        // The completion never runs inside the call that started the rendering.
        RunLoop::current().performAfterDelay(0, [self] { self->end(); }, self);
        return;
    }
    const double limit = self->picture_->timeLimit();
    RunLoop::current().performAfterDelay(limit, [self, limit] {
        self->job_->stop(limit);
        self->end();
    }, self);
    self->watch();
}

size_t EPSRendering::runningCount() { return running().size(); }

void EPSRendering::watch() {
    RunLoop::current().performWhenReadable(job_->descriptor(), [this] { poll(); }, this);
}

void EPSRendering::poll() {
    if (job_->poll()) end();
    else watch();
}

void EPSRendering::end() {
    RunLoop::current().cancelPerforms(this);
    std::shared_ptr<BitmapImageRep> page = job_ ? picture_->renderedPage(*job_) : nullptr;
    Completion done = std::move(done_);
    // Ended before the completion runs, which may start other renderings.
    std::shared_ptr<EPSRendering> self;
    std::erase_if(running(), [&](std::shared_ptr<EPSRendering>& r) {
        if (r.get() != this) return false;
        self = std::move(r);
        return true;
    });
    self.reset();  // this is gone from here on
    if (done) done(std::move(page));
}
