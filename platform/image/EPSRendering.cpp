/*
 * Runs one Ghostscript job from the run loop and delivers its page once. Running holds the object
 * from start() to end(), because the loop's callbacks carry only a raw pointer. The callbacks lead
 * to end() by the zero delay, the time limit or poll(), which otherwise watches the descriptor
 * again.
 */
#include "platform/image/EPSRendering.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Running.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/EPSImageRep.h"
#include "platform/image/GhostscriptJob.h"

// Defined here, where GhostscriptJob is a complete type that unique_ptr can delete.
EPSRendering::~EPSRendering() = default;

void EPSRendering::start(std::shared_ptr<const EPSImageRep> picture, Completion done) {
    std::shared_ptr<EPSRendering> rendering(new EPSRendering);
    rendering->picture_ = std::move(picture);
    rendering->done_ = std::move(done);
    rendering->job_ = rendering->picture_->startRendering();
    Running<EPSRendering>::hold(rendering);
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

size_t EPSRendering::runningCount() { return Running<EPSRendering>::count(); }

void EPSRendering::watch() {
    RunLoop::current().performWhenReadable(job_->descriptor(), [this] { poll(); }, this);
}

void EPSRendering::poll() {
    if (job_->poll()) end();
    else watch();
}

void EPSRendering::end() {
    // Cancelled first, since a time limit or watch still pending would call into a destroyed
    // object.
    RunLoop::current().cancelPerforms(this);
    std::shared_ptr<BitmapImageRep> page = job_ ? picture_->renderedPage(*job_) : nullptr;
    // Moved to a local because the member goes away with this object.
    Completion done = std::move(done_);
    // Ended before the completion runs, which may start other renderings; this is gone from
    // here on.
    Running<EPSRendering>::release(this);
    if (done) done(std::move(page));
}
