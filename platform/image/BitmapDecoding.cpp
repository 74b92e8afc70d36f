/*
 * Runs a piece of decoding work on a thread of its own and delivers its bitmap on the run loop.
 * The worker stores the result and writes a byte to a pipe; the loop sees the pipe readable and
 * calls end, which joins the thread and runs the completion.
 */
#include "platform/image/BitmapDecoding.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Running.h"
#include "platform/image/BitmapImageRep.h"

BitmapDecoding::~BitmapDecoding() {
    // Destroying a thread that is still joinable would terminate the program.
    if (worker_.joinable()) worker_.join();
    for (int descriptor : signal_)
        if (descriptor >= 0) ::close(descriptor);
}

std::shared_ptr<BitmapDecoding> BitmapDecoding::start(Work work, Completion done) {
    std::shared_ptr<BitmapDecoding> decoding(new BitmapDecoding);
    decoding->done_ = std::move(done);
    BitmapDecoding* self = decoding.get();
    // Keeps the object alive until end releases it, so the callbacks can use the bare pointer even
    // if the caller drops the result.
    Running<BitmapDecoding>::hold(decoding);
    if (::pipe2(self->signal_, O_CLOEXEC) != 0) {
        // Without a pipe to watch the work runs here; its end still comes from the loop.
        logLine("No pipe for a decoding beside the run loop; decoding at once");
        self->bitmap_ = work();
        RunLoop::current().performAfterDelay(0, [self] { self->end(); }, self);
        return decoding;
    }
    self->worker_ = std::thread([self, work = std::move(work)] {
        self->bitmap_ = work();
        const char done = 1;
        while (::write(self->signal_[1], &done, 1) < 0 && errno == EINTR) {
        }
    });
    RunLoop::current().performWhenReadable(self->signal_[0], [self] { self->end(); }, self);
    return decoding;
}

size_t BitmapDecoding::runningCount() { return Running<BitmapDecoding>::count(); }

void BitmapDecoding::end() {
    RunLoop::current().cancelPerforms(this);
    // After the join the worker no longer touches bitmap_, so it can be moved out without a lock.
    if (worker_.joinable()) worker_.join();
    std::shared_ptr<BitmapImageRep> bitmap = std::move(bitmap_);
    Completion done = std::move(done_);
    // Ended before the completion runs, which may start other decodings; this is gone from
    // here on.
    Running<BitmapDecoding>::release(this);
    if (done) done(std::move(bitmap));
}
