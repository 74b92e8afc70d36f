#include "utilities/QVSemaphore.h"

void QVSemaphore::up() {
    bool available;
    {
        std::lock_guard lock(mutex_);
        ++counter_;  // wraps to 0 past the largest count, which then reads as none available
        available = counter_ != 0;
    }
    if (available) condition_.notify_one();
}

void QVSemaphore::down() {
    std::unique_lock lock(mutex_);
    condition_.wait(lock, [this] { return counter_ != 0; });
    --counter_;
}
