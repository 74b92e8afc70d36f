/*
 * Spreads the calls of one task function over the calling thread and a set of waiting workers.
 * forEach publishes the call under mutex_, raises generation_ to wake the workers and then takes
 * indices itself; a thread draws its index under the lock and runs the task outside it. The caller
 * waits until finished_ reaches count_, which keeps its task alive for the workers. There is one
 * set of call fields, so a second forEach must not start before the first has returned.
 */
#include "platform/foundation/ThreadPool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

ThreadPool::ThreadPool(int threads) : threads_(std::max(1, threads)) {}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

int ThreadPool::threadCount() {
    if (const char* text = std::getenv("CLARIVO_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        // Refuses text without digits and text with anything after them, such as "8x"; "1000"
        // gives 256.
        if (end != text && *end == '\0' && n >= 1) return static_cast<int>(std::min(n, 256L));
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void ThreadPool::forEach(int count, const std::function<void(int index)>& task) {
    if (count <= 0) return;
    if (count == 1 || threads_ == 1) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    // The caller works too, so 3 tasks on a pool of 8 need 2 workers.
    startWorkers(std::min(count, threads_) - 1);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        finished_ = 0;
        failure_ = nullptr;
        ++generation_;
    }
    wake_.notify_all();
    runTasks();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return finished_ == count_; });
    task_ = nullptr;
    if (std::exception_ptr failure = std::exchange(failure_, nullptr)) std::rethrow_exception(failure);
}

void ThreadPool::forEachRange(int total, const std::function<void(int, int, int)>& task) {
    const int ranges = rangesFor(total);
    // Each range ends where the next begins: 10 items in 4 ranges start at 0, 2, 5 and 7. A total
    // of 0 gives no ranges, so rangeStart never divides by zero here.
    forEach(ranges, [&](int i) { task(i, rangeStart(total, ranges, i), rangeStart(total, ranges, i + 1)); });
}

void ThreadPool::startWorkers(int count) {
    while (static_cast<int>(workers_.size()) < count) workers_.emplace_back([this] { work(); });
}

void ThreadPool::work() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing with the last generation seen means that a wake-up sent while the worker
            // was busy is not lost.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        runTasks();
    }
}

// Takes tasks of the current call until none is left.
void ThreadPool::runTasks() {
    for (;;) {
        const std::function<void(int)>* task;
        int index;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A worker that wakes after the call has ended finds task_ null and goes back to
            // waiting.
            if (!task_ || next_ >= count_) return;
            task = task_;
            index = next_++;
        }
        std::exception_ptr failure;
        try {
            (*task)(index);
        } catch (...) {
            failure = std::current_exception();
        }
        bool last;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (failure && !failure_) failure_ = failure;
            last = ++finished_ == count_;
        }
        if (last) done_.notify_all();
    }
}
