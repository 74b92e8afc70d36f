#include "platform/view/ObserverList.h"

#include <algorithm>

void ObserverList::add(const void* key, std::function<void()> callback) {
    entries_.push_back({nextId_++, key, std::move(callback)});
}

void ObserverList::remove(const void* key) {
    std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
}

void ObserverList::notify() {
    if (entries_.empty()) return;
    const uint64_t end = nextId_;
    uint64_t done = 0;  // ids below this have been called
    for (;;) {
        // Ids grow along the list, so the next one to call is the first not yet done.
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [done](const Entry& e) { return e.id >= done; });
        if (it == entries_.end() || it->id >= end) return;
        done = it->id + 1;
        std::function<void()> callback = it->callback;  // survives its own removal
        callback();
    }
}
