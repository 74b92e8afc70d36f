#pragma once

#include <functional>
#include <string>

// Hands files to the application's open-file path, as the desktop does when a user opens a
// picture from a file manager, drops it on the program, or starts the program on it. The
// application installs the handler at start-up; without one, files are logged and ignored.
class Workspace {
public:
    using OpenFileHandler = std::function<bool(const std::string& path)>;

    static void setOpenFileHandler(OpenFileHandler handler);
    // Answers the handler's answer: whether the file opened.
    static bool openFile(const std::string& path);
};
