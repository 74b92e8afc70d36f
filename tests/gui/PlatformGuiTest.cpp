/*
 * Covers QtRunLoop, which runs queued work from Qt's event loop after a delay or once a descriptor
 * is readable, and InterfaceRegistry, which builds a widget by name for an owner. Queued work runs
 * only while events are processed, and QTRY_COMPARE does that as it waits.
 */
#include "platform/gui/InterfaceRegistry.h"
#include "platform/gui/QtRunLoop.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/foundation/Log.h"

TEST(QtRunLoop, WorkRunsFromTheLoopInDueOrderAndCanBeCancelled) {
    QtRunLoop loop;
    std::vector<int> ran;
    // Never read: its address is the key by which the work is cancelled.
    int owner;
    loop.performAfterDelay(0.03, [&] { ran.push_back(3); });
    loop.performAfterDelay(0, [&] { ran.push_back(1); });
    // A delay below zero counts as due at once, so this runs after the zero delay queued before it
    // and ahead of the 30 ms one.
    loop.performAfterDelay(-5, [&] { ran.push_back(2); });
    loop.performAfterDelay(0.01, [&] { ran.push_back(99); }, &owner);
    EXPECT_TRUE(ran.empty());  // never inside the call that queued it
    loop.cancelPerforms(&owner);
    EXPECT_EQ(loop.pendingCount(), 3u);
    // The cancelled work was due at 10 ms, ahead of the 3, so it would be in the list by now.
    QTRY_COMPARE(ran.size(), size_t(3));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST(QtRunLoop, WorkNeverRunsBeforeItsDelay) {
    // Staggered delays, so that some fall between the wake-ups Qt would otherwise align them to.
    QtRunLoop loop;
    QElapsedTimer clock;
    // Started before anything is queued, so a time shorter than the delay can only mean an early
    // run.
    clock.start();
    std::vector<std::pair<qint64, qint64>> ran;  // delay, ms elapsed when the work ran
    // Delays of 100, 107 and so on to 163 ms, ten in all.
    for (int ms = 100; ms < 170; ms += 7) {
        loop.performAfterDelay(ms / 1000.0, [&ran, &clock, ms] { ran.push_back({ms, clock.elapsed()}); });
    }
    QTRY_COMPARE_WITH_TIMEOUT(ran.size(), size_t(10), 5000);
    for (const auto& [delay, elapsed] : ran) EXPECT_GE(elapsed, delay);
}

TEST(QtRunLoop, WorkWaitingForADescriptorRunsOnceItIsReadableUnlessCancelled) {
    QtRunLoop loop;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int owner;
    std::vector<std::string> ran;
    loop.performWhenReadable(ends[0], [&] { ran.push_back("readable"); });
    // Waits on the same descriptor as the one above; cancelling by owner must leave that one
    // waiting.
    loop.performWhenReadable(ends[0], [&] { ran.push_back("cancelled"); }, &owner);
    loop.cancelPerforms(&owner);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    QTRY_COMPARE(ran.size(), size_t(1));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);  // once, though still readable
    EXPECT_EQ(ran, std::vector<std::string>{"readable"});
    close(ends[0]);
    close(ends[1]);
}

namespace {
struct Tool {
    std::string name;
};
// No builder is registered for this type, so the right name alone must not be enough.
struct OtherOwner {};
}  // namespace

TEST(InterfaceRegistry, BuildsByNameForAnOwnerOfTheRegisteredType) {
    InterfaceRegistry::registerBuilder<Tool>("TestBox", [](Tool& tool) -> QWidget* {
        return new QLabel(QString::fromStdString(tool.name));
    });
    Tool tool{"Levels"};
    // The widget has no parent to delete it, so the caller owns it.
    std::unique_ptr<QWidget> box(InterfaceRegistry::build("TestBox", tool));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(static_cast<QLabel*>(box.get())->text(), "Levels");

    LogCapture log;
    OtherOwner other;
    EXPECT_EQ(InterfaceRegistry::build("TestBox", other), nullptr);
    EXPECT_EQ(InterfaceRegistry::build("NoSuchBox", tool), nullptr);
    EXPECT_TRUE(log.contains("NoSuchBox"));
    EXPECT_FALSE(InterfaceRegistry::hasBuilder("NoSuchBox"));
}
