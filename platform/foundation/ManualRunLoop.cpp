/*
 * Keeps delayed work sorted by due time and descriptor watches in a list, and runs either only
 * when called on to. Entries leave their container before their work runs, so that the work may
 * itself queue, watch or cancel.
 */
#include "platform/foundation/ManualRunLoop.h"

#include <poll.h>

#include <algorithm>
#include <climits>

void ManualRunLoop::performAfterDelay(double seconds, std::function<void()> work, const void* owner) {
    if (!work) return;
    // Written as a negation so that NaN also becomes 0.
    if (!(seconds > 0)) seconds = 0;
    queue_.emplace(std::make_pair(now_ + seconds, sequence_++), Perform{std::move(work), owner});
}

void ManualRunLoop::performWhenReadable(int descriptor, std::function<void()> work, const void* owner) {
    if (work) watches_.push_back(Watch{descriptor, std::move(work), owner});
}

void ManualRunLoop::cancelPerforms(const void* owner) {
    std::erase_if(queue_, [owner](const auto& entry) { return entry.second.owner == owner; });
    std::erase_if(watches_, [owner](const Watch& watch) { return watch.owner == owner; });
}

size_t ManualRunLoop::runReadable(double seconds) {
    std::vector<pollfd> descriptors;
    for (const Watch& watch : watches_) descriptors.push_back(pollfd{watch.descriptor, POLLIN, 0});
    const double ms = seconds > 0 ? std::min(seconds * 1000.0, double(INT_MAX)) : 0;
    if (descriptors.empty() || ::poll(descriptors.data(), descriptors.size(), int(ms)) <= 0) return 0;
    // Taken out first: the work may watch again or cancel.
    std::vector<std::function<void()>> ready;
    // Runs backwards so that erasing one watch leaves the lower indexes matched with their
    // descriptors; inserting at the front restores the order of watching.
    for (size_t i = descriptors.size(); i-- > 0;)
        if (descriptors[i].revents != 0) {
            ready.insert(ready.begin(), std::move(watches_[i].work));
            watches_.erase(watches_.begin() + long(i));
        }
    for (std::function<void()>& work : ready) work();
    return ready.size();
}

void ManualRunLoop::advanceBy(double seconds) {
    double end = now_ + (seconds > 0 ? seconds : 0);
    // With the clock at 0 and work due at 3 that queues more after 4, advanceBy(10) runs them at 3
    // and 7, then leaves the clock at 10.
    while (!queue_.empty() && queue_.begin()->first.first <= end) {
        auto first = queue_.begin();
        now_ = first->first.first;
        std::function<void()> work = std::move(first->second.work);
        queue_.erase(first);
        work();
    }
    now_ = end;
}
