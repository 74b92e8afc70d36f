#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>

// Numbers for live objects, meaningful within one run of the process. A number is only ever
// looked up here, never turned into an address: it answers the object while the object lives
// and nothing once it is gone, nor for a type other than the one it was given for.
class ObjectRegistry {
public:
    static ObjectRegistry& shared();

    // The object's number, the same each time it is asked while the object lives; numbers
    // start at 1 and are never reused.
    template <class T>
    uint64_t numberFor(const std::shared_ptr<T>& object) {
        return registeredNumber(std::static_pointer_cast<void>(object), typeid(T));
    }

    // nullptr when the number names no live object of type T.
    template <class T>
    std::shared_ptr<T> objectFor(uint64_t number) {
        return std::static_pointer_cast<T>(registeredObject(number, typeid(T)));
    }

private:
    uint64_t registeredNumber(const std::shared_ptr<void>& object, std::type_index type);
    std::shared_ptr<void> registeredObject(uint64_t number, std::type_index type);
    void forgetExpired();

    struct Entry {
        std::weak_ptr<void> object;
        std::type_index type;
    };
    struct ByOwner {
        bool operator()(const std::pair<std::type_index, std::weak_ptr<void>>& a,
                        const std::pair<std::type_index, std::weak_ptr<void>>& b) const {
            if (a.first != b.first) return a.first < b.first;
            return a.second.owner_before(b.second);
        }
    };

    std::mutex mutex_;
    std::map<uint64_t, Entry> objects_;
    std::map<std::pair<std::type_index, std::weak_ptr<void>>, uint64_t, ByOwner> numbers_;
    uint64_t lastNumber_ = 0;
    size_t sweepAt_ = 64;
};
