/*
 * Tests how a second start of the program passes its files to the one already running over a local
 * socket. A message travels from a client through the socket into the listening instance, which
 * queues an open on the run loop; advancing that loop calls the open-file handler, and the fixture
 * records the path. Both Qt's events and the loop's descriptors have to be served for this to
 * move. Clients are often forked processes, since sender and receiver would otherwise wait for
 * each other in one thread.
 */
#include "platform/gui/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/TemporaryFolder.h"
#include "platform/foundation/HandOverServer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ManualRunLoop.h"
#include "platform/foundation/Workspace.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        socketPath_ = temporary_.file("run/instance");
        // The loop has to be current before an instance listens, because the tests expect the
        // queued opens on it.
        RunLoop::setCurrent(&loop_);
        Workspace::setOpenFileHandler([this](const std::string& path) {
            opened_.push_back(path);
            return true;
        });
    }
    // The handler captures this fixture and the current loop is a member of it, so both are
    // withdrawn before the members are destroyed.
    void TearDown() override {
        Workspace::setOpenFileHandler({});
        RunLoop::setCurrent(nullptr);
    }
    // Runs Qt's events and the loop's descriptors until the condition holds or a few seconds
    // pass.
    bool processEventsUntil(const std::function<bool()>& condition) {
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            loop_.runReadable(0.01);
        }
        return condition();
    }
    // Sends raw bytes to the socket from another process, as any program of the user could,
    // while this one runs its events.
    void send(const QByteArray& bytes) {
        // The child leaves through _exit in each branch. A normal return would run the rest of the
        // test and the fixture's cleanup a second time, temporary folder included.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            QLocalSocket socket;
            socket.connectToServer(QString::fromStdString(socketPath_));
            if (!socket.waitForConnected(2000)) _exit(1);
            socket.write(bytes);
            // write() only buffers, so the child stays until its last byte has left.
            while (socket.bytesToWrite() > 0)
                if (!socket.waitForBytesWritten(2000)) _exit(1);
            socket.disconnectFromServer();
            _exit(0);
        }
        // The value -1 does not read as a normal exit, so a child still running at the deadline
        // fails the check below. An exit code of 1 passes: this helper does not insist that the
        // whole message was accepted.
        int status = -1;
        // The result is ignored in favour of status: the condition is asked once more at the end,
        // and waitpid reports a child just once.
        processEventsUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
        EXPECT_TRUE(WIFEXITED(status));
    }
    // The opens queued by the messages so far, run.
    void settle(size_t expectedPerforms) {
        processEventsUntil([&] { return loop_.pendingCount() >= expectedPerforms; });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        loop_.runReadable(0.1);
        loop_.advanceBy(1.0);
    }

    TemporaryFolder temporary_;
    const std::filesystem::path& root_ = temporary_.path;
    std::string socketPath_;
    // Its clock moves by advanceBy, so idle and retry periods pass without real waiting.
    ManualRunLoop loop_;
    std::vector<std::string> opened_;
};

}  // namespace

TEST_F(SingleInstanceTest, ASecondProcessHandsItsFilesToTheRunningOneWhichOpensThemFromItsLoopAtOnce) {
    SingleInstance running(socketPath_);
    ASSERT_TRUE(running.listen());
    struct stat info {};
    ASSERT_EQ(::stat(std::filesystem::path(socketPath_).parent_path().c_str(), &info), 0);
    // The folder has to be open to its owner alone, and the socket must give nothing to group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(socketPath_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);

    const std::string cwd = std::filesystem::current_path().string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance second(socketPath_);
        // The names cover a space, a relative path, UTF-8, a newline and bytes that are not UTF-8.
        // The relative one has to be completed with the sender's working directory, since the
        // receiver may run in another.
        _exit(second.handOver({"/pictures/a b.tiff", "relative.jpg", "/pictures/\xC3\xA9t\xC3\xA9.png",
                                "/pictures/two\nlines.gif", "/pictures/latin1-\xE9t\xE9.jpg"})
                  ? 0
                  : 1);
    }
    int status = -1;
    processEventsUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    processEventsUntil([&] { return loop_.pendingCount() == 5; });
    EXPECT_TRUE(opened_.empty());  // never inside the socket's handler
    // Moving the clock by nothing is enough, so the opens are queued without a delay.
    loop_.advanceBy(0);
    EXPECT_EQ(opened_, (std::vector<std::string>{"/pictures/a b.tiff", cwd + "/relative.jpg",
                                                 "/pictures/\xC3\xA9t\xC3\xA9.png", "/pictures/two\nlines.gif",
                                                 "/pictures/latin1-\xE9t\xE9.jpg"}));
}

TEST_F(SingleInstanceTest, OnlyAbsolutePathsAreTakenWhateverBytesTheyHold) {
    SingleInstance running(socketPath_);
    ASSERT_TRUE(running.listen());
    const QByteArray nul(1, '\0');
    // Each path ends with a NUL. Dropped are the relative one, the empty one, the one of 5000
    // slashes despite its leading slash, and the last, which lacks its NUL; three remain.
    send("relative.tiff" + nul + "/bad\xFF.tiff" + nul + nul + "/two\nlines.tiff" + nul + QByteArray(5000, '/') +
         nul + "/good.tiff" + nul + "/unterminated.tiff");
    settle(3);
    EXPECT_EQ(opened_, (std::vector<std::string>{"/bad\xFF.tiff", "/two\nlines.tiff", "/good.tiff"}));

    opened_.clear();
    QByteArray oversized;
    while (oversized.size() <= qsizetype(HandOverServer::maximumMessageBytes)) oversized += "/a/picture.tiff" + nul;
    // Each path in this message is valid by itself, yet none may be opened once the whole exceeds
    // the limit. The next client has to be served as usual.
    send(oversized);
    send("/after.tiff" + nul);
    settle(1);
    EXPECT_EQ(opened_, std::vector<std::string>{"/after.tiff"});
}

TEST_F(SingleInstanceTest, IdleClientsAndRunningOutOfDescriptorsNeverEndTheHandOver) {
    SingleInstance running(socketPath_);
    ASSERT_TRUE(running.listen());
    LogCapture log;
    // Many clients that connect and say nothing hold a few descriptors at the most, and only
    // for a while.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(QString::fromStdString(socketPath_));
        ASSERT_TRUE(idle.back()->waitForConnected(2000));
    }
    processEventsUntil([&] { return log.contains("refused"); });
    EXPECT_TRUE(log.contains("further ones are refused"));
    // Just past the idle limit, the silent clients are dropped, and room is made for the sender
    // below.
    loop_.advanceBy(HandOverServer::idleSeconds + 0.1);
    EXPECT_TRUE(log.contains("sent nothing for too long"));
    idle.clear();
    send("/idle-gone.tiff" + QByteArray(1, '\0'));
    settle(1);
    EXPECT_EQ(opened_, std::vector<std::string>{"/idle-gone.tiff"});

    // With no descriptor left the socket stays and takes clients again once there are.
    opened_.clear();
    rlimit limits{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
    QLocalSocket client;
    // Connected before the limit is lowered, as the client's own socket needs a descriptor too.
    client.connectToServer(QString::fromStdString(socketPath_));
    ASSERT_TRUE(client.waitForConnected(2000));
    rlimit none = limits;
    // dup returns the lowest free number, and descriptors have to lie below the limit. If it
    // returns 12, numbers 0 to 11 are taken, and a limit of 12 leaves none.
    const int lowestFree = dup(0);
    close(lowestFree);
    none.rlim_cur = rlim_t(lowestFree);  // no new descriptor fits below the limit
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    processEventsUntil([&] { return log.contains("cannot take a client"); });
    // Restored before the checks, so that a failing one does not leave the process short of
    // descriptors.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limits), 0);
    EXPECT_TRUE(log.contains("cannot take a client (Too many open files)"));
    EXPECT_TRUE(std::filesystem::exists(socketPath_));
    EXPECT_TRUE(running.isListening());
    client.write("/after-exhaustion.tiff" + QByteArray(1, '\0'));
    client.waitForBytesWritten(2000);
    client.disconnectFromServer();
    // The client has written and gone by now; its message waits in the socket until the retry time
    // has passed and clients are taken again.
    loop_.advanceBy(HandOverServer::retrySeconds);
    settle(1);
    EXPECT_EQ(opened_, std::vector<std::string>{"/after-exhaustion.tiff"});
}

TEST_F(SingleInstanceTest, WithoutARunningProgramOrAPrivateFolderNothingIsHandedOver) {
    EXPECT_FALSE(SingleInstance(socketPath_).handOver({"/a.tiff"}));
    {
        SingleInstance first(socketPath_);
        ASSERT_TRUE(first.listen());
        EXPECT_FALSE(SingleInstance(socketPath_).listen());  // one runs already
    }
    // A socket left behind by a program that ended is taken over.
    SingleInstance next(socketPath_);
    EXPECT_TRUE(next.listen());

    // One more permission for others ends the folder's privacy, and both directions refuse it,
    // even with an instance listening. The second path ends in "2" so that its refusal cannot come
    // from the one already running.
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    EXPECT_FALSE(SingleInstance(socketPath_).handOver({"/a.tiff"}));
    EXPECT_FALSE(SingleInstance(socketPath_ + "2").listen());
}

TEST(SingleInstance, TheSocketLivesInTheUsersRuntimeFolder) {
    {
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/1234");
        EXPECT_EQ(SingleInstance::defaultSocketPath(), "/run/user/1234/clarivo/instance");
    }
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", nullptr);
    // Without a runtime folder the path falls back to /tmp, which all users share, so the user's
    // number keeps them apart: 1000 gives /tmp/clarivo-1000/instance.
    EXPECT_EQ(SingleInstance::defaultSocketPath(), "/tmp/clarivo-" + std::to_string(::geteuid()) + "/instance");
}
