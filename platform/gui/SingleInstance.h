#pragma once

#include <memory>
#include <string>
#include <vector>

class HandOverServer;

// One running program per user, as a desktop program opened from a file manager behaves: the
// first start listens on a local socket in a folder only the user can enter; a later start
// hands its files to it and ends. Paths travel as the bytes they are, whatever they hold
// (HandOverServer says what is taken). The running program opens each path it receives
// through the workspace as soon as its event loop runs.
class SingleInstance {
public:
    // $XDG_RUNTIME_DIR/clarivo/instance, else /tmp/clarivo-UID/instance.
    static std::string defaultSocketPath();

    explicit SingleInstance(std::string socketPath = defaultSocketPath());
    ~SingleInstance();

    // Gives the paths, made absolute from the current folder, to the program listening on the
    // socket. False when none listens (or the socket's folder is not private to the user).
    bool handOver(const std::vector<std::string>& paths) const;

    // Becomes the running program; false when the socket cannot be made (its folder missing,
    // shared with other users, or another program listening).
    bool listen();
    bool isListening() const;

private:
    void received(const std::string& path);
    bool privateFolder() const;

    std::string socketPath_;
    std::unique_ptr<HandOverServer> server_;
};
