#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A counting semaphore, safe between threads: down waits (without spinning) while the count
// is 0, up adds one and wakes a waiter.
class QVSemaphore {
public:
    explicit QVSemaphore(uint32_t value = 0) : counter_(value) {}
    QVSemaphore(const QVSemaphore&) = delete;
    QVSemaphore& operator=(const QVSemaphore&) = delete;

    void up();
    void down();

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    uint32_t counter_;
};
