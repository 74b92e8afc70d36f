#include "platform/foundation/ManualRunLoop.h"

void ManualRunLoop::performAfterDelay(double seconds, std::function<void()> work, const void* owner) {
    if (!work) return;
    if (!(seconds > 0)) seconds = 0;
    queue_.emplace(std::make_pair(now_ + seconds, sequence_++), Perform{std::move(work), owner});
}

void ManualRunLoop::cancelPerforms(const void* owner) {
    std::erase_if(queue_, [owner](const auto& entry) { return entry.second.owner == owner; });
}

void ManualRunLoop::advanceBy(double seconds) {
    double end = now_ + (seconds > 0 ? seconds : 0);
    while (!queue_.empty() && queue_.begin()->first.first <= end) {
        auto first = queue_.begin();
        now_ = first->first.first;
        std::function<void()> work = std::move(first->second.work);
        queue_.erase(first);
        work();
    }
    now_ = end;
}
