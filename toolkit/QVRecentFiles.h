#pragma once

#include <string>
#include <vector>

class UserDefaults;

// The files opened or saved last, newest first, at most ten, kept in the defaults under a key
// as an array of absolute paths. Whatever else the value holds reads as no entry: a value that
// is no array, entries that are no strings, empty or relative paths, paths with a NUL
// character or longer than a path may be, and later duplicates.
class QVRecentFiles {
public:
    static constexpr size_t capacity = 10;

    explicit QVRecentFiles(UserDefaults& defaults, std::string key = "RecentFiles");

    std::vector<std::string> files() const;
    // Puts the file at the top, taking it out from further down; the oldest beyond ten go.
    // A path that could not be an entry changes nothing.
    void noteFile(const std::string& path);
    void removeFile(const std::string& path);
    void clear();
    // Whether the file is still there to open; a gone one leaves the list.
    bool confirmFile(const std::string& path);

private:
    static bool isEntry(const std::string& path);
    void store(const std::vector<std::string>& files);

    UserDefaults& defaults_;
    std::string key_;
};
