#pragma once

#include <string>

// The desktop's list of recently used files (the freedesktop.org bookmark file
// recently-used.xbel in the user's data folder), which the file dialogs of other programs
// offer. Adding a file keeps every other entry and every other program's record as they are:
// a file already listed gets its times renewed and this program's count raised. A list that
// cannot be read as one is left alone, with a line in the log; the file is replaced
// atomically, as every file the program saves (a symbolic link keeps pointing where it did).
class DesktopRecentFiles {
public:
    // $XDG_DATA_HOME/recently-used.xbel, else ~/.local/share/recently-used.xbel.
    static std::string defaultPath();

    explicit DesktopRecentFiles(std::string path = defaultPath());

    // Records the file (an absolute path) as used now by the application, whose command line
    // is `exec` as the desktop entry gives it ("clarivo %u"); false when the list was not
    // written.
    bool addFile(const std::string& file, const std::string& application, const std::string& exec) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
