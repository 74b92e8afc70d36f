/*
 * Builds directory paths one component at a time and lists directories through an optional filter.
 * filesAtPath expands the tilde and leaves the listing to getFiles, which takes its path as given.
 * The filter is a plain pointer, so it must outlive its use by the manager. isFilterableToImage
 * stands apart and looks just at the extension, not at the file's contents.
 */
#include "utilities/QVFileManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sys/stat.h>

#include "platform/image/Image.h"
#include "utilities/Paths.h"

QVFileManager& QVFileManager::defaultManager() {
    static QVFileManager manager;
    return manager;
}

bool QVFileManager::createDirectoriesAtPath(const std::string& given, mode_t permissions) const {
    const std::string path = expandTildeInPath(given);
    if (path.empty()) return false;
    // current grows with each component: "/a//b" passes through "/a" and "/a/b".
    std::string current = path[0] == '/' ? "/" : "";
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // An empty component, from a doubled or leading slash, is skipped.
        if (end > start) {
            current += path.substr(start, end - start);
            if (!isDirectoryAtPath(current)) {
                // Only where nothing at all is: a plain file, or a link that does not lead to
                // a directory, ends the walk down.
                struct stat info;
                // lstat does not follow links, so a dangling link counts as something present and
                // stops the walk.
                if (lstat(current.c_str(), &info) == 0) return false;
                // Another process may make the directory between the check and mkdir; EEXIST with
                // a directory in place therefore counts as success.
                if (mkdir(current.c_str(), permissions) != 0 &&
                    !(errno == EEXIST && isDirectoryAtPath(current)))
                    return false;
            }
            current += "/";
        }
        start = end + 1;
    }
    return true;
}

void QVFileManager::getFiles(std::vector<std::string>* files, const std::string& path) const {
    files->clear();
    for (const std::string& name : directoryContentsAtPath(path)) {
        const std::string full = path + pathSeparator() + name;
        struct stat info;
        // stat follows links, so a dangling link, or an entry deleted since the listing, is left
        // out.
        if (stat(full.c_str(), &info) != 0) continue;
        // The filter sees the full path, while the caller receives the bare name.
        if (!filter_ || filter_->isOkFile(full, S_ISDIR(info.st_mode))) files->push_back(name);
    }
}

std::vector<std::string> QVFileManager::filesAtPath(const std::string& path) const {
    std::vector<std::string> files;
    getFiles(&files, expandTildeInPath(path));
    return files;
}

bool QVFileManager::isDirectoryNamed(const std::string& name, const std::string& directory) const {
    return isDirectoryAtPath(directory + pathSeparator() + name);
}

bool isFilterableToImage(const std::string& path) {
    std::string extension = pathExtension(path);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<std::string> types = Image::imageFileTypes();
    return !extension.empty() && std::find(types.begin(), types.end(), extension) != types.end();
}
