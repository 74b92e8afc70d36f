#pragma once

#include "platform/foundation/RunLoop.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// A run loop whose clock moves only when told to, for tests: advancing it runs the work that
// falls due, in the order of its due times, work due at the same time in the order it was
// queued. Watched descriptors are looked at only when told to, the clock standing still.
class ManualRunLoop : public RunLoop {
public:
    void performAfterDelay(double seconds, std::function<void()> work, const void* owner = nullptr) override;
    void performWhenReadable(int descriptor, std::function<void()> work, const void* owner = nullptr) override;
    void cancelPerforms(const void* owner) override;

    double now() const { return now_; }
    size_t pendingCount() const { return queue_.size(); }
    size_t watchCount() const { return watches_.size(); }

    // Moves the clock forward by the seconds, running each piece of due work with the clock at
    // its due time. Work queued meanwhile runs too when it falls due within the interval.
    void advanceBy(double seconds);
    // Waits at most the seconds for a watched descriptor to become readable, then runs the
    // work of each readable one; answers how many ran.
    size_t runReadable(double seconds);

private:
    struct Perform {
        std::function<void()> work;
        const void* owner;
    };
    // Keyed by due time, then by the order of queuing.
    std::map<std::pair<double, uint64_t>, Perform> queue_;
    struct Watch {
        int descriptor;
        std::function<void()> work;
        const void* owner;
    };
    std::vector<Watch> watches_;
    double now_ = 0;
    uint64_t sequence_ = 0;
};
