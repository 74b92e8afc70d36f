#pragma once

#include <functional>
#include <memory>
#include <thread>

class BitmapImageRep;

// A bitmap made on a worker thread while the run loop goes on: the work runs beside the loop,
// and the completion runs from the current run loop with the work's bitmap (nullptr when it
// made none). Decodings belong to the program: one ends once the worker is done and the loop
// has seen it; those still running when the program ends are waited for, their bitmaps dropped.
class BitmapDecoding {
public:
    using Work = std::function<std::shared_ptr<BitmapImageRep>()>;
    using Completion = std::function<void(std::shared_ptr<BitmapImageRep> bitmap)>;

    // The work must not touch what the loop's thread uses; the completion never runs inside
    // this call.
    static std::shared_ptr<BitmapDecoding> start(Work work, Completion done);
    // The decodings whose end the loop has not seen yet.
    static size_t runningCount();

    // The completion will not run; the worker's bitmap is dropped when it is done.
    void cancel() { done_ = nullptr; }

    ~BitmapDecoding();
    BitmapDecoding(const BitmapDecoding&) = delete;
    BitmapDecoding& operator=(const BitmapDecoding&) = delete;

private:
    BitmapDecoding() = default;
    void end();

    Completion done_;
    std::shared_ptr<BitmapImageRep> bitmap_;  // written by the worker before it signals
    int signal_[2] = {-1, -1};                // the worker writes a byte to [1] when done
    std::thread worker_;
};
