#include "utilities/QVZone.h"

#include <memory>
#include <unistd.h>
#include <unordered_map>

namespace {

// Every zone not yet recycled. A zone pointer is looked up here before it is used, so a
// recycled zone's stale pointer is never followed.
std::unordered_map<QVZone*, std::unique_ptr<QVZone>>& zones() {
    static std::unordered_map<QVZone*, std::unique_ptr<QVZone>> table;
    return table;
}

}  // namespace

QVZone::QVZone(size_t pageSize) : memory_(pageSize) {}

QVZone::~QVZone() {
    for (auto it = destructors_.rbegin(); it != destructors_.rend(); ++it) it->destroy(it->object);
}

QVZone* QVZone::create() {
    long page = sysconf(_SC_PAGESIZE);
    std::unique_ptr<QVZone> zone(new QVZone(page > 0 ? static_cast<size_t>(page) : 4096));
    QVZone* key = zone.get();
    zones().emplace(key, std::move(zone));
    return key;
}

bool QVRecycleZoneCreatedForObject(QVZone* zone, const void* object) {
    auto found = zones().find(zone);
    if (found == zones().end() || !object || found->second->firstObject() != object) return false;
    // Out of the table before its objects go, so that their destructors may recycle zones too.
    std::unique_ptr<QVZone> recycled = std::move(found->second);
    zones().erase(found);
    return true;
}
