#include "platform/gui/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/TemporaryFolder.h"
#include "platform/foundation/ManualRunLoop.h"
#include "platform/foundation/Workspace.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        socketPath_ = temporary_.file("run/instance");
        RunLoop::setCurrent(&loop_);
        Workspace::setOpenFileHandler([this](const std::string& path) {
            opened_.push_back(path);
            return true;
        });
    }
    void TearDown() override {
        Workspace::setOpenFileHandler({});
        RunLoop::setCurrent(nullptr);
    }
    // Runs Qt's events until the condition holds or a few seconds pass.
    static bool processEventsUntil(const std::function<bool()>& condition) {
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }
    // Sends raw bytes to the socket from another process, as any program of the user could,
    // while this one runs its events.
    void send(const QByteArray& bytes) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            QLocalSocket socket;
            socket.connectToServer(QString::fromStdString(socketPath_));
            if (!socket.waitForConnected(2000)) _exit(1);
            socket.write(bytes);
            while (socket.bytesToWrite() > 0)
                if (!socket.waitForBytesWritten(2000)) _exit(1);
            socket.disconnectFromServer();
            _exit(0);
        }
        int status = -1;
        processEventsUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
        EXPECT_TRUE(WIFEXITED(status));
    }
    // The opens queued by the messages so far, run.
    void settle(size_t expectedPerforms) {
        processEventsUntil([&] { return loop_.pendingCount() >= expectedPerforms; });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        loop_.advanceBy(1.0);
    }

    TemporaryFolder temporary_;
    const std::filesystem::path& root_ = temporary_.path;
    std::string socketPath_;
    ManualRunLoop loop_;
    std::vector<std::string> opened_;
};

}  // namespace

TEST_F(SingleInstanceTest, ASecondProcessHandsItsFilesToTheRunningOneWhichOpensThemFromItsLoopAtOnce) {
    SingleInstance running(socketPath_);
    ASSERT_TRUE(running.listen());
    struct stat info {};
    ASSERT_EQ(::stat(std::filesystem::path(socketPath_).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(socketPath_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);

    const std::string cwd = std::filesystem::current_path().string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance second(socketPath_);
        _exit(second.handOver({"/pictures/a b.tiff", "relative.jpg", "/pictures/\xC3\xA9t\xC3\xA9.png"}) ? 0 : 1);
    }
    int status = -1;
    processEventsUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    processEventsUntil([&] { return loop_.pendingCount() == 3; });
    EXPECT_TRUE(opened_.empty());  // never inside the socket's handler
    loop_.advanceBy(0);
    EXPECT_EQ(opened_, (std::vector<std::string>{"/pictures/a b.tiff", cwd + "/relative.jpg",
                                                 "/pictures/\xC3\xA9t\xC3\xA9.png"}));
}

TEST_F(SingleInstanceTest, OnlyAbsoluteUTF8PathsAreTaken) {
    SingleInstance running(socketPath_);
    ASSERT_TRUE(running.listen());
    send(QByteArray("relative.tiff\n/bad\xFF.tiff\n/with", 31) + QByteArray("\0nul.tiff\n", 10) +
         "\n/good.tiff\n" + QByteArray(5000, '/') + "\n/unterminated.tiff");
    settle(1);
    EXPECT_EQ(opened_, std::vector<std::string>{"/good.tiff"});

    opened_.clear();
    QByteArray oversized;
    while (oversized.size() <= SingleInstance::maximumMessageBytes) oversized += "/a/picture.tiff\n";
    send(oversized);
    send("/after.tiff\n");
    settle(1);
    EXPECT_EQ(opened_, std::vector<std::string>{"/after.tiff"});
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
    EXPECT_EQ(SingleInstance::defaultSocketPath(), "/tmp/clarivo-" + std::to_string(::geteuid()) + "/instance");
}
