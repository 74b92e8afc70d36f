#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The listening end of the hand-over: a local socket on which a later start of the program
// sends the files it was given. A message is the paths, each ended by a NUL byte, so a name
// may hold any other byte (a newline, bytes that are not UTF-8). A piece that is not an
// absolute path of at most maximumPathBytes, the unended rest of a message, and a whole
// message past maximumMessageBytes are dropped.
//
// The server outlasts its clients: it holds at most maximumClients at once (a further one is
// closed at once), drops one that has sent nothing for idleSeconds, and when the program runs
// out of descriptors it keeps its socket and accepts again retrySeconds later. All of it runs
// from the current run loop, and what was refused or dropped is logged.
class HandOverServer {
public:
    using PathHandler = std::function<void(const std::string& path)>;

    static constexpr size_t maximumMessageBytes = 1 << 20;
    static constexpr size_t maximumPathBytes = 4096;
    static constexpr size_t maximumClients = 16;
    static constexpr double idleSeconds = 5;
    static constexpr double retrySeconds = 1;

    explicit HandOverServer(PathHandler handler);
    ~HandOverServer();  // closes its clients and its socket and removes the socket file
    HandOverServer(const HandOverServer&) = delete;
    HandOverServer& operator=(const HandOverServer&) = delete;

    // Listens on a socket made at the path (whatever is there is replaced), which only the
    // user may use. False (errno set) when it cannot.
    bool listen(const std::string& path);
    bool isListening() const { return listener_ >= 0; }
    size_t clientCount() const { return clients_.size(); }

    // The message that hands the paths over.
    static std::string message(const std::vector<std::string>& paths);

private:
    struct Client {
        int descriptor;
        std::string message;
    };
    void watchListener();
    void acceptClients();
    void watch(Client* client);
    void read(Client* client);
    void drop(Client* client, const char* why);
    void received(const std::string& message);

    PathHandler handler_;
    std::string path_;
    int listener_ = -1;
    std::vector<std::unique_ptr<Client>> clients_;
    bool refusing_ = false;  // logged that clients are refused, until one is taken again
};
