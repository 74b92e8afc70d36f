/*
 * Drives a run loop whose clock moves only when the test calls advanceBy, so delays are tested
 * without waiting. Work is queued with a delay and perhaps an owner for cancelling, and notes in a
 * list when it ran. Descriptor watches are separate from the clock and run through runReadable.
 * The last test installs a loop as the current one and takes it out again.
 */
#include "platform/foundation/ManualRunLoop.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

TEST(ManualRunLoop, RunsDueWorkInTimeOrderThenQueueOrder) {
    ManualRunLoop loop;
    std::vector<std::string> ran;
    // The label ends in the loop's time in tenths of a second, so 3.0 shows as @30.
    auto note = [&](std::string what) {
        return [&ran, &loop, what] {
            ran.push_back(what + "@" + std::to_string(static_cast<int>(loop.now() * 10)));
        };
    };
    loop.performAfterDelay(3.0, note("close launcher"));
    loop.performAfterDelay(1.0, note("open file"));
    loop.performAfterDelay(0.1, note("open drop A"));
    loop.performAfterDelay(0.1, note("open drop B"));
    // Negative and NaN delays count as zero, so both run at time 0, ahead of work queued before
    // them.
    loop.performAfterDelay(-5, note("negative"));
    loop.performAfterDelay(std::nan(""), note("nan"));

    EXPECT_TRUE(ran.empty());  // nothing runs inside the call that queues it
    loop.advanceBy(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"negative@0", "nan@0", "open drop A@1", "open drop B@1"}));
    EXPECT_DOUBLE_EQ(loop.now(), 0.5);
    // The clock reaches exactly 3.0, and work due at that very moment still runs.
    loop.advanceBy(2.5);
    EXPECT_EQ(ran.back(), "close launcher@30");
    EXPECT_EQ(ran.size(), 6u);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST(ManualRunLoop, WorkQueuedByWorkRunsWhenItFallsDue) {
    ManualRunLoop loop;
    std::vector<double> times;
    loop.performAfterDelay(1.0, [&] {
        times.push_back(loop.now());
        // Queued at 1.0 and due at 1.5, this still runs within the same advance, after the work
        // due at 1.2. The next one is due at 6.0 and stays pending.
        loop.performAfterDelay(0.5, [&] { times.push_back(loop.now()); });
        loop.performAfterDelay(5.0, [&] { times.push_back(loop.now()); });
    });
    loop.performAfterDelay(1.2, [&] { times.push_back(loop.now()); });
    loop.advanceBy(2.0);
    EXPECT_EQ(times, (std::vector<double>{1.0, 1.2, 1.5}));
    EXPECT_EQ(loop.pendingCount(), 1u);
}

TEST(ManualRunLoop, CancelsOnlyTheOwnersWork) {
    ManualRunLoop loop;
    int panel = 0, document = 0;
    std::vector<std::string> ran;
    loop.performAfterDelay(
        3.0, [&] { ran.push_back("panel"); }, &panel);
    loop.performAfterDelay(
        1.0, [&] { ran.push_back("document"); }, &document);
    // Runs at 2.0, before the panel's work at 3.0; the document's work has already run at 1.0.
    loop.performAfterDelay(2.0, [&] {
        ran.push_back("canceller");
        loop.cancelPerforms(&panel);
    });
    loop.advanceBy(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"document", "canceller"}));
}

TEST(ManualRunLoop, RunsTheWorkOfReadableDescriptorsWhenToldTo) {
    ManualRunLoop loop;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int owner = 0;
    std::vector<std::string> ran;
    loop.performWhenReadable(ends[0], [&] { ran.push_back("first"); });
    loop.performWhenReadable(ends[0], [&] { ran.push_back("cancelled"); }, &owner);
    loop.cancelPerforms(&owner);
    // The pipe is still empty, so no work runs.
    EXPECT_EQ(loop.runReadable(0), 0u);
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    loop.advanceBy(1);
    EXPECT_TRUE(ran.empty());  // only when told to
    EXPECT_EQ(loop.runReadable(1), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    // A watch ends after running once, even though the byte is still unread in the pipe.
    EXPECT_EQ(loop.watchCount(), 0u);
    close(ends[0]);
    close(ends[1]);
}

TEST(RunLoop, CurrentIsTheInstalledLoop) {
    ManualRunLoop loop;
    RunLoop& idle = RunLoop::current();
    RunLoop::setCurrent(&loop);
    bool ran = false;
    RunLoop::current().performAfterDelay(0.0, [&] { ran = true; });
    loop.advanceBy(0);
    EXPECT_TRUE(ran);
    // The loop is a local object, so it must be taken out before the test ends; the earlier loop
    // then becomes current again.
    RunLoop::setCurrent(nullptr);
    EXPECT_EQ(&RunLoop::current(), &idle);
}
