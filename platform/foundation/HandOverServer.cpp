/*
 * Serves a local stream socket from the run loop and passes the file paths it receives to a
 * handler. Once listening, it takes the waiting connections and gives each a watch and an idle
 * timer. Bytes are gathered until the client closes its end, which marks the message as complete;
 * the client is then dropped and the text split into paths. Each step sets the next watch itself.
 * Work is queued under an owner, the server or one client, so that one cancel call removes what
 * belongs to it.
 */
#include "platform/foundation/HandOverServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

HandOverServer::HandOverServer(PathHandler handler) : handler_(std::move(handler)) {}

HandOverServer::~HandOverServer() {
    // Queued work holds raw pointers to the server and its clients, so it is cancelled before they
    // go.
    RunLoop::current().cancelPerforms(this);
    while (!clients_.empty()) {
        RunLoop::current().cancelPerforms(clients_.back().get());
        ::close(clients_.back()->descriptor);
        clients_.pop_back();
    }
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(path_.c_str());
    }
}

bool HandOverServer::listen(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing NUL; an empty path gets the same error.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::unlink(path.c_str());
    // The mask makes bind create the socket file without rights for group and others; it is
    // process-wide, so it is put back right after.
    const mode_t mask = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    path_ = path;
    listener_ = fd;
    watchListener();
    return true;
}

std::string HandOverServer::message(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += path + '\0';
    return text;
}

void HandOverServer::watchListener() {
    RunLoop::current().performWhenReadable(listener_, [this] { acceptClients(); }, this);
}

void HandOverServer::acceptClients() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            if (clients_.size() >= maximumClients) {
                ::close(fd);
                // Logged for the first of a row of refusals only; taking a client resets the flag.
                if (!refusing_) log("Hand-over: %zu clients are being served; further ones are refused", clients_.size());
                refusing_ = true;
                continue;
            }
            refusing_ = false;
            // Each client has its own allocation, so the pointer captured by its work stays valid
            // when the vector grows.
            clients_.push_back(std::make_unique<Client>(Client{fd, {}}));
            watch(clients_.back().get());
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        // Out of descriptors or memory: the socket stays, and is tried again later.
        log("Hand-over: cannot take a client (%s); trying again in %g seconds", strerror(errno), retrySeconds);
        RunLoop::current().performAfterDelay(retrySeconds, [this] { watchListener(); }, this);
        return;
    }
    watchListener();
}

void HandOverServer::watch(Client* client) {
    RunLoop::current().performWhenReadable(client->descriptor, [this, client] { read(client); }, client);
    RunLoop::current().performAfterDelay(idleSeconds, [this, client] { drop(client, "sent nothing for too long"); }, client);
}

void HandOverServer::read(Client* client) {
    // Cancels the idle timer too; watch starts a new one, so the limit counts from the last read.
    RunLoop::current().cancelPerforms(client);
    char buffer[16384];
    // At most 16 * 16384 = 262144 bytes are taken in a turn, so one busy client cannot hold up the
    // run loop.
    for (int reads = 0; reads < 16; ++reads) {
        const ssize_t n = ::recv(client->descriptor, buffer, sizeof buffer, 0);
        if (n > 0) {
            if (client->message.size() + size_t(n) > maximumMessageBytes) return drop(client, "sent a message that is too long");
            client->message.append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n == 0) {  // the whole message is in
            // Moved out first because drop destroys the client.
            const std::string message = std::move(client->message);
            drop(client, nullptr);
            received(message);
            return;
        }
        return drop(client, strerror(errno));
    }
    watch(client);
}

void HandOverServer::drop(Client* client, const char* why) {
    if (why) log("Hand-over: a client was dropped: %s", why);
    RunLoop::current().cancelPerforms(client);
    ::close(client->descriptor);
    std::erase_if(clients_, [client](const std::unique_ptr<Client>& c) { return c.get() == client; });
}

void HandOverServer::received(const std::string& message) {
    // The last piece is what followed the last NUL: empty for a complete message.
    size_t start = 0;
    // "/a", NUL, "b", NUL, "/c" hands over /a only: b is not absolute and /c has no NUL after it.
    for (size_t end; (end = message.find('\0', start)) != std::string::npos; start = end + 1) {
        const std::string path = message.substr(start, end - start);
        if (!path.empty() && path.size() <= maximumPathBytes && path[0] == '/') handler_(path);
    }
}
