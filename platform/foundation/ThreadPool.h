#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few worker threads for the duration of one call that splits its work into independent
// tasks: forEach() runs them on the calling thread and the workers and returns when every one
// is done. Nothing else runs on the workers: no callback, notification or drawing leaves the
// calling thread. The workers start with the first forEach that needs them and end with the
// pool.
class ThreadPool {
public:
    // threads counts the calling thread; below 1 counts as 1.
    explicit ThreadPool(int threads = threadCount());
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int threads() const { return threads_; }

    // task(0) … task(count − 1), in any order and at once. When tasks throw, the others still
    // run and the first exception is rethrown here.
    void forEach(int count, const std::function<void(int index)>& task);

    // The threads a pool uses by default: CLARIVO_THREADS when it is a whole number from 1 up
    // (at most 256), else the hardware's concurrency.
    static int threadCount();

    // How many ranges forEachRange splits total items into: one per thread, at most one per item.
    int rangesFor(int total) const { return total < threads_ ? total : threads_; }
    // The first item of range i when 0 … total − 1 is split into `ranges` ranges of nearly
    // equal length (range i is rangeStart(i) … rangeStart(i + 1) − 1).
    static int rangeStart(int total, int ranges, int i) {
        return static_cast<int>(static_cast<long long>(total) * i / ranges);
    }
    // forEach over the rangesFor(total) ranges of 0 … total − 1: task(range, first, end).
    void forEachRange(int total, const std::function<void(int range, int first, int end)>& task);

private:
    void startWorkers(int count);
    void work();
    void runTasks();

    const int threads_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // The current call: its tasks, the next index to take, how many are finished.
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int finished_ = 0;
    unsigned generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};
