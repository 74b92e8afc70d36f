/*
 * Runs counting tasks through ThreadPool and checks that forEach and forEachRange have finished
 * all their work when they return. The tests read their results straight after the call, without
 * any waiting of their own. The last test covers how the thread count is read from the
 * environment.
 */
#include "platform/foundation/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

TEST(ThreadPool, RunsEveryTaskOnceAndReturnsWhenAllAreDone) {
    for (int threads : {1, 2, 5, 16}) {
        ThreadPool pool(threads);
        for (int count : {0, 1, 3, 100}) {  // the same pool serves several calls
            // Atomic because tasks may run on different threads at the same time. A count of 0
            // gives an empty vector, so a task that ran anyway would write out of bounds.
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            pool.forEach(count, [&](int i) { ++runs[static_cast<size_t>(i)]; });
            for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << threads << " threads, task " << i;
        }
    }
}

TEST(ThreadPool, RangesCoverEveryItemOnceInOrder) {
    ThreadPool pool(4);
    for (int total : {0, 1, 3, 4, 5, 1001}) {
        // Starts at -1 so that an item no range reached shows up below.
        std::vector<int> owner(static_cast<size_t>(total), -1);
        pool.forEachRange(total, [&](int range, int first, int end) {
            for (int i = first; i < end; ++i) owner[static_cast<size_t>(i)] = range;
        });
        // Never more ranges than items: 3 items on 4 threads make 3 ranges, 1001 items make 4.
        EXPECT_EQ(pool.rangesFor(total), std::min(total, 4));
        for (int i = 0; i < total; ++i) {
            ASSERT_GE(owner[static_cast<size_t>(i)], 0) << total << ": item " << i;
            if (i > 0) {
                // Range numbers that never fall from one item to the next mean each range is one
                // contiguous run.
                EXPECT_GE(owner[static_cast<size_t>(i)], owner[static_cast<size_t>(i - 1)]);
            }
        }
    }
}

TEST(ThreadPool, TheFirstFailureComesBackAfterTheOtherTasksRan) {
    ThreadPool pool(3);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.forEach(20,
                              [&](int i) {
                                  ++ran;
                                  // Tasks 3, 10 and 17 throw, after counting themselves, so the
                                  // total is still 20 and one exception reaches the caller.
                                  if (i % 7 == 3) throw std::runtime_error("task failed");
                              }),
                 std::runtime_error);
    EXPECT_EQ(ran, 20);
    pool.forEach(2, [&](int) { ++ran; });  // still usable
    EXPECT_EQ(ran, 22);
}

TEST(ThreadPool, TheThreadCountComesFromTheEnvironment) {
    const char* old = std::getenv("CLARIVO_THREADS");
    // Copied because setenv and unsetenv may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    unsetenv("CLARIVO_THREADS");
    const int fallback = ThreadPool::threadCount();
    EXPECT_GE(fallback, 1);
    // Large values are capped at 256. Zero, negative numbers and text that is not wholly a number,
    // such as "4x", give the same count as an unset variable.
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {"3", 3}, {"256", 256}, {"100000", 256}, {"0", fallback}, {"-2", fallback},
        {"two", fallback}, {"4x", fallback}, {"", fallback},
    };
    for (auto [text, threads] : cases) {
        setenv("CLARIVO_THREADS", text, 1);
        EXPECT_EQ(ThreadPool::threadCount(), threads) << "'" << text << "'";
    }
    if (old) setenv("CLARIVO_THREADS", saved.c_str(), 1);
    else unsetenv("CLARIVO_THREADS");
    EXPECT_EQ(ThreadPool(0).threads(), 1);
}

}  // namespace
