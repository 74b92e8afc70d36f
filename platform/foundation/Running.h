#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// The objects of one kind that the program holds while they run beside its run loop (a
// rendering, a decoding): each is held from its start until it ends, and those still held when
// the program ends go with it.
template <class T>
class Running {
public:
    static void hold(std::shared_ptr<T> object) { held().push_back(std::move(object)); }
    // Lets go of the object, which is destroyed once it is out of the list (unless another
    // owner holds it).
    static void release(const T* object) {
        std::shared_ptr<T> found;
        std::erase_if(held(), [&](std::shared_ptr<T>& o) {
            if (o.get() != object) return false;
            found = std::move(o);
            return true;
        });
    }
    static size_t count() { return held().size(); }

private:
    static std::vector<std::shared_ptr<T>>& held() {
        static std::vector<std::shared_ptr<T>> objects;
        return objects;
    }
};
