/*
 * Walks directories depth first and reports accepted paths to the delegate. walkTree and walkTrees
 * clear the aborted state, then walkDirectory lists names and calls walkTree again for
 * subdirectories. The shared aborted state carries a stop from an inner level out to the enclosing
 * loops.
 */
#include "utilities/QVWalker.h"

#include <algorithm>
#include <sys/stat.h>

#include "utilities/Paths.h"

bool QVWalker::isAcceptableFile(const std::string& path) const {
    return std::find(types_.begin(), types_.end(), pathExtension(path)) != types_.end();
}

bool QVWalker::isDirectoryAtAbsolutePath(const std::string& path) const {
    return isDirectoryAtPath(path);
}

std::vector<std::string> QVWalker::directoryContentsAtPath(const std::string& path) const {
    // The leading :: picks the free function; without it this method would call itself endlessly.
    return ::directoryContentsAtPath(path);
}

void QVWalker::fileFound(const std::string& path) {
    // With a null delegate the cast gives null too, and the aborted state stays unchanged.
    if (auto* receiver = dynamic_cast<QVWalkerFileFound*>(delegate_))
        aborted_ = !receiver->fileFound(path);
}

void QVWalker::walkTree(const std::string& path) {
    aborted_ = false;
    walkDirectory(path);
}

void QVWalker::walkTrees(const std::vector<std::string>& paths) {
    aborted_ = false;
    for (const std::string& path : paths) walkDirectory(path);
}

void QVWalker::walkDirectory(const std::string& given) {
    const std::string path = expandTildeInPath(given);
    if (auto* asked = dynamic_cast<QVWalkerWantsAbort*>(delegate_)) aborted_ = asked->wantsAbort();

    // Links can lead back into a directory being walked; such a directory yields no names,
    // so the walk always ends.
    struct stat info {};
    // stat follows links, so a link and its target give the same device and inode pair.
    bool isDirectory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    const std::pair<dev_t, ino_t> identity{info.st_dev, info.st_ino};
    bool entered = isDirectory && walking_.insert(identity).second;
    // Off the way down again however this walk ends, a delegate's exception included, so that
    // a later walk enters the directory.
    struct Leave {
        // Null when this call inserted nothing, so a repeated visit can't erase the outer walk's
        // entry.
        std::set<std::pair<dev_t, ino_t>>* walking;
        std::pair<dev_t, ino_t> identity;
        ~Leave() {
            if (walking) walking->erase(identity);
        }
    } leave{entered ? &walking_ : nullptr, identity};
    const std::vector<std::string> names =
        entered ? directoryContentsAtPath(path) : std::vector<std::string>();

    // Covers a starting path that is itself a file: names is then empty and the loop reports
    // nothing.
    if (isAcceptableFile(path)) fileFound(path);
    for (const std::string& name : names) {
        if (aborted_) break;
        const std::string full = stringByAppendingPathComponent(path, name);
        if (recursive_ && isDirectoryAtAbsolutePath(full))
            walkTree(full);
        else if (isAcceptableFile(full))
            fileFound(full);
    }
}
