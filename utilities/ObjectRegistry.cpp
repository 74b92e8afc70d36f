/*
 * Hands out numbers for shared objects through two maps, one from number to object and one from
 * type and owner back to number. Both hold weak pointers, so registering keeps no object alive.
 * The public calls take the mutex; forgetExpired relies on its caller holding it.
 */
#include "utilities/ObjectRegistry.h"

ObjectRegistry& ObjectRegistry::shared() {
    static ObjectRegistry registry;
    return registry;
}

uint64_t ObjectRegistry::registeredNumber(const std::shared_ptr<void>& object, std::type_index type) {
    if (!object) return 0;
    std::lock_guard lock(mutex_);
    // The stored weak_ptr keeps the control block alive, so a later object at the same address
    // still compares as different.
    auto key = std::make_pair(type, std::weak_ptr<void>(object));
    if (auto found = numbers_.find(key); found != numbers_.end()) return found->second;
    // Sweeping at a doubled threshold keeps its cost rare: with 40 entries left, the next sweep
    // waits for 144.
    if (objects_.size() >= sweepAt_) {
        forgetExpired();
        sweepAt_ = 2 * objects_.size() + 64;
    }
    uint64_t number = ++lastNumber_;
    objects_.emplace(number, Entry{object, type});
    numbers_.emplace(std::move(key), number);
    return number;
}

std::shared_ptr<void> ObjectRegistry::registeredObject(uint64_t number, std::type_index type) {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(number);
    if (found == objects_.end() || found->second.type != type) return nullptr;
    return found->second.object.lock();
}

void ObjectRegistry::forgetExpired() {
    for (auto it = numbers_.begin(); it != numbers_.end();) {
        if (it->first.second.expired()) {
            objects_.erase(it->second);
            it = numbers_.erase(it);
        } else {
            ++it;
        }
    }
}
