#pragma once

#include <functional>

// The event loop's queue of delayed work ("perform after a delay"). Everything runs on the one
// main thread: queued work runs from the loop, never inside the call that queued it.
class RunLoop {
public:
    virtual ~RunLoop() = default;

    // The loop of the program. Until one is set, a manual loop whose clock nobody advances
    // (a headless program queues work that never runs).
    static RunLoop& current();
    // Installs the loop (not owned); nullptr goes back to the idle manual loop.
    static void setCurrent(RunLoop* loop);

    // Runs the work once, after at least the delay (negative or NaN delays count as 0). Work
    // queued with an owner can be cancelled by that owner before it runs.
    virtual void performAfterDelay(double seconds, std::function<void()> work,
                                   const void* owner = nullptr) = 0;
    // Runs the work once, from the loop, when the descriptor can be read without waiting (data,
    // its end or an error are there). Cancelled as the owner's other work.
    virtual void performWhenReadable(int descriptor, std::function<void()> work,
                                     const void* owner = nullptr) = 0;
    // Drops all work queued by the owner that has not run yet.
    virtual void cancelPerforms(const void* owner) = 0;
};
