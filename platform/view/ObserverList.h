#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Callbacks registered under a key, called in registration order. An observer may add or
// remove registrations (its own included) while being called; a removed one is not called
// again, one added during a round waits for the next.
class ObserverList {
public:
    void add(const void* key, std::function<void()> callback);
    // Every registration made under the key.
    void remove(const void* key);
    void notify();

private:
    struct Entry {
        uint64_t id;
        const void* key;
        std::function<void()> callback;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
};
