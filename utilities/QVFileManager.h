#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Decides which names a QVFileManager lists.
class QVFileFilter {
public:
    virtual ~QVFileFilter() = default;
    virtual bool isOkFile(const std::string& path, bool isDirectory) = 0;
};

// Creates whole directory paths and lists directories through a filter.
class QVFileManager {
public:
    // The shared instance, made on first use.
    static QVFileManager& defaultManager();
    static std::string pathSeparator() { return "/"; }

    void setFilter(QVFileFilter* filter) { filter_ = filter; }

    // Creates every missing directory of the path (a leading tilde expanded; a relative path
    // from the current directory), new ones with the given permissions less the umask. True
    // when the whole path then exists as directories; false at the first component that is
    // not a directory or cannot be made, before anything below it is made.
    bool createDirectoriesAtPath(const std::string& path, mode_t permissions = 0777) const;

    // The names (not full paths) in the directory that exist and, with a filter, that it
    // accepts.
    void getFiles(std::vector<std::string>* files, const std::string& path) const;
    // getFiles with a leading tilde of the path expanded.
    std::vector<std::string> filesAtPath(const std::string& path) const;
    // True when directory/name exists and is a directory.
    bool isDirectoryNamed(const std::string& name, const std::string& directory) const;

private:
    QVFileFilter* filter_ = nullptr;  // not owned
};

// True when the path's extension, in any case, is one of the image file types the program
// reads (photo.JPG as well as photo.jpg).
bool isFilterableToImage(const std::string& path);
