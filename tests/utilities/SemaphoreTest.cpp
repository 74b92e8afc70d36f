#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "utilities/QVSemaphore.h"

namespace {

TEST(Semaphore, DownBlocksAtZeroUntilAnotherThreadCallsUp) {
    QVSemaphore semaphore(2);
    semaphore.down();
    semaphore.down();  // both return at once

    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        semaphore.down();
        passed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(passed);  // still waiting
    semaphore.up();
    waiter.join();
    EXPECT_TRUE(passed);
}

TEST(Semaphore, NoWakeUpIsLostBetweenTwoThreads) {
    // Two threads hand a turn back and forth; a lost wake-up would leave both waiting.
    QVSemaphore ping, pong;
    constexpr int rounds = 10000;
    int turns = 0;
    std::thread partner([&] {
        for (int i = 0; i < rounds; ++i) {
            ping.down();
            ++turns;
            pong.up();
        }
    });
    for (int i = 0; i < rounds; ++i) {
        ping.up();
        pong.down();
    }
    partner.join();
    EXPECT_EQ(turns, rounds);
}

}  // namespace
