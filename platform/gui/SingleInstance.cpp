#include "platform/gui/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Workspace.h"

namespace {

constexpr int connectMilliseconds = 2000;
constexpr qsizetype maximumPathBytes = 4096;

// The folder exists (made here when missing), is a real folder of this user and nobody else
// can enter it.
bool makePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// One line of a message: an absolute path in UTF-8 without NUL bytes; empty otherwise.
QString pathFromLine(const QByteArray& line) {
    if (line.isEmpty() || line.size() > maximumPathBytes || line.contains('\0') || line[0] != '/') return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString path = utf8(line);
    return utf8.hasError() ? QString() : path;
}

}  // namespace

std::string SingleInstance::defaultSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/clarivo"
                                                      : "/tmp/clarivo-" + std::to_string(::geteuid());
    return folder + "/instance";
}

SingleInstance::SingleInstance(std::string socketPath) : socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::privateFolder() const {
    return makePrivateFolder(std::filesystem::path(socketPath_).parent_path().string());
}

bool SingleInstance::handOver(const std::vector<std::string>& paths) const {
    if (!privateFolder()) return false;
    QByteArray message;
    for (const std::string& path : paths) {
        QByteArray line = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toUtf8();
        if (line.contains('\n')) {
            log("Cannot hand %s over to the running program", path.c_str());
            continue;
        }
        message += line + '\n';
    }
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath_));
    if (!socket.waitForConnected(connectMilliseconds)) return false;
    socket.write(message);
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
    QLocalServer::removeServer(QString::fromStdString(socketPath_));

    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (server_->listen(QString::fromStdString(socketPath_))) return true;
    log("Cannot listen on %s: %s", socketPath_.c_str(), server_->errorString().toUtf8().constData());
    server_.reset();
    return false;
}

bool SingleInstance::isListening() const { return server_ && server_->isListening(); }

void SingleInstance::accept() {
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
        connect(connection, &QLocalSocket::readyRead, this, [connection] {
            // Past the limit the message is dropped whole, and so is the connection.
            if (connection->bytesAvailable() > maximumMessageBytes) connection->abort();
        });
        connect(connection, &QLocalSocket::disconnected, this, [this, connection] { received(connection); });
    }
}

void SingleInstance::received(QLocalSocket* connection) {
    connection->deleteLater();
    if (!connection->isOpen()) return;  // aborted
    const QByteArray message = connection->readAll();
    const QList<QByteArray> lines = message.split('\n');
    // The last piece is what followed the last line end: empty for a complete message.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString path = pathFromLine(lines[i]);
        if (path.isEmpty()) continue;
        RunLoop::current().performAfterDelay(0, [file = path.toStdString()] { Workspace::openFile(file); });
    }
}
