/*
 * Passes file paths from a later start of the program to the one already running, over a local
 * socket. Both the sending and the listening side first make sure that the socket's folder is
 * private, and both block for up to the connect timeout while they look for a listener. Received
 * paths are not opened in the socket callback but queued on the run loop.
 */
#include "platform/gui/SingleInstance.h"

#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/HandOverServer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Workspace.h"

namespace {

constexpr int connectMilliseconds = 2000;

// The folder exists (made here when missing), is a real folder of this user and nobody else
// can enter it.
bool makePrivateFolder(const std::string& folder) {
    // An existing folder is fine here, since the checks below judge it like a new one. Only the
    // last folder of the path is made. lstat does not follow links, so a symbolic link fails
    // S_ISDIR; mode 0750 fails too, as 0750 & 077 leaves 050.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::string SingleInstance::defaultSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/clarivo"
                                                      : "/tmp/clarivo-" + std::to_string(::geteuid());
    return folder + "/instance";
}

SingleInstance::SingleInstance(std::string socketPath) : socketPath_(std::move(socketPath)) {}

// Defined here because the header only declares HandOverServer, and unique_ptr needs the whole
// type to delete it.
SingleInstance::~SingleInstance() = default;

bool SingleInstance::privateFolder() const {
    return makePrivateFolder(std::filesystem::path(socketPath_).parent_path().string());
}

bool SingleInstance::handOver(const std::vector<std::string>& paths) const {
    if (!privateFolder()) return false;
    std::vector<std::string> absolute;
    for (const std::string& path : paths) {
        std::error_code error;
        const std::filesystem::path full = std::filesystem::absolute(path, error);
        // A path that cannot be made absolute is sent as it was given.
        absolute.push_back(error ? path : full.string());
    }
    const std::string text = HandOverServer::message(absolute);
    const QByteArray message(text.data(), qsizetype(text.size()));
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath_));
    if (!socket.waitForConnected(connectMilliseconds)) return false;
    socket.write(message);
    // The timeout applies to each wait, not to the whole message.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(connectMilliseconds)) return false;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    if (!privateFolder()) {
        log("The folder of %s is not private to this user; files are not handed over", socketPath_.c_str());
        return false;
    }
    // A socket nobody answers on is left over from a program that ended without removing it.
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(socketPath_));
    if (probe.waitForConnected(connectMilliseconds)) return false;

    server_ = std::make_unique<HandOverServer>([this](const std::string& path) { received(path); });
    if (server_->listen(socketPath_)) return true;
    log("Cannot listen on %s: %s", socketPath_.c_str(), strerror(errno));
    server_.reset();
    return false;
}

bool SingleInstance::isListening() const { return server_ && server_->isListening(); }

void SingleInstance::received(const std::string& path) {
    // The path is captured by value, as the reference need not outlive this call.
    RunLoop::current().performAfterDelay(0, [file = path] { Workspace::openFile(file); });
}
