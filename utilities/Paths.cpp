/*
 * Works on paths as plain strings and asks the file system only for home directories, directory
 * checks and listings. expandTildeInPath gets the home from homeDirectory and joins the rest with
 * stringByAppendingPathComponent. Failures come back as an unchanged path, false or an empty
 * result rather than as exceptions of their own.
 */
#include "utilities/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The home directory of the user (the current one when name is empty); empty when unknown.
std::string homeDirectory(const std::string& name) {
    // HOME comes first for the current user; the password database is asked when it is unset or
    // empty, and for a named user.
    if (name.empty()) {
        if (const char* home = std::getenv("HOME"); home && *home) return home;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // The strings in entry point into this buffer, so it must outlive them; the return copies
    // pw_dir out before it goes.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry;
    passwd* result = nullptr;
    if (name.empty())
        getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result);
    else
        getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &result);
    return result && result->pw_dir ? result->pw_dir : std::string();
}

}  // namespace

std::string expandTildeInPath(const std::string& path) {
    if (path.empty() || path[0] != '~') return path;
    size_t slash = path.find('/');
    // "~ann/x" gives user "ann" and rest "x"; "~" and "~/x" give an empty user, meaning the
    // current one.
    std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    std::string home = homeDirectory(user);
    if (home.empty()) return path;
    return slash == std::string::npos ? home : stringByAppendingPathComponent(home, path.substr(slash + 1));
}

std::string pathExtension(const std::string& path) {
    // Trailing slashes are skipped first, so "a/b.tar.gz/" gives "gz".
    size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return std::string();
    size_t nameStart = path.rfind('/', end);
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = path.rfind('.', end);
    // The comparison also rejects a dot in an earlier component, as in "a.d/b".
    if (dot == std::string::npos || dot <= nameStart) return std::string();  // none, or ".name"
    return path.substr(dot + 1, end - dot);
}

std::string stringByAppendingPathComponent(const std::string& path, const std::string& name) {
    if (path.empty()) return name;
    if (name.empty()) return path;
    return path.back() == '/' ? path + name : path + "/" + name;
}

bool isDirectoryAtPath(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> directoryContentsAtPath(const std::string& path) {
    std::vector<std::string> names;
    DIR* directory = opendir(path.c_str());
    if (!directory) return names;
    while (const dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    closedir(directory);
    // readdir promises no order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
