#pragma once

#include <memory_resource>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// A dedicated memory zone: an arena for objects that are freed together. Objects made in the
// zone belong to it; recycling the zone destroys them all, newest first, and frees the memory
// as a whole. Zones live in one process-wide table until they are recycled; the table is meant
// for one thread.
class QVZone {
public:
    // A new zone, starting with one memory page.
    static QVZone* create();

    QVZone(const QVZone&) = delete;
    QVZone& operator=(const QVZone&) = delete;
    ~QVZone();

    template <class T, class... Args>
    T* make(Args&&... args) {
        void* memory = memory_.allocate(sizeof(T), alignof(T));
        // The zone's owner is the object allocated first, even when its constructor makes
        // further objects in the zone before it is complete.
        const bool first = !firstObject_;
        if (first) firstObject_ = memory;
        T* object;
        try {
            object = new (memory) T(std::forward<Args>(args)...);
        } catch (...) {
            if (first) firstObject_ = nullptr;
            throw;
        }
        if constexpr (!std::is_trivially_destructible_v<T>) {
            destructors_.push_back({object, [](void* p) { static_cast<T*>(p)->~T(); }});
        }
        return object;
    }

    // The object made first in the zone, which owns it; nullptr while the zone is unused.
    const void* firstObject() const { return firstObject_; }

private:
    explicit QVZone(size_t pageSize);

    struct Destructor {
        void* object;
        void (*destroy)(void*);
    };
    std::pmr::monotonic_buffer_resource memory_;
    std::vector<Destructor> destructors_;
    const void* firstObject_ = nullptr;
};

// Makes a T in the zone; with zone null, in a new zone, which zone is then set to.
template <class T, class... Args>
T* allocWithDedicatedZone(QVZone*& zone, Args&&... args) {
    if (!zone) zone = QVZone::create();
    return zone->make<T>(std::forward<Args>(args)...);
}

// When object is the first object made in the zone: recycles the zone, destroying every object
// in it, and answers true. Otherwise (another object, or a zone already recycled) answers false
// and does nothing.
bool QVRecycleZoneCreatedForObject(QVZone* zone, const void* object);
