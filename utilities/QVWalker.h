#pragma once

#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A walker's delegate is any object; it receives each message below only when it answers it,
// that is when it also derives from that message's interface.
class QVWalkerDelegate {
public:
    virtual ~QVWalkerDelegate() = default;
};

// Sent every file found, with its full path; false stops the walk.
class QVWalkerFileFound : public virtual QVWalkerDelegate {
public:
    virtual bool fileFound(const std::string& path) = 0;
};

// Asked at the start of every directory; the answer becomes the walker's aborted state.
class QVWalkerWantsAbort : public virtual QVWalkerDelegate {
public:
    virtual bool wantsAbort() = 0;
};

// Visits the files of directory trees and hands every one with an accepted extension to the
// delegate. Names are visited in byte order. A directory reached again through a link while it
// is being walked is not entered a second time.
class QVWalker {
public:
    void setRecursive(bool flag) { recursive_ = flag; }
    void setDelegate(QVWalkerDelegate* delegate) { delegate_ = delegate; }
    // Extensions without the point, compared exactly (case-sensitive).
    void setFileTypes(std::vector<std::string> types) { types_ = std::move(types); }

    bool isAcceptableFile(const std::string& path) const;
    bool isDirectoryAtAbsolutePath(const std::string& path) const;
    std::vector<std::string> directoryContentsAtPath(const std::string& path) const;
    void fileFound(const std::string& path);

    void walkTree(const std::string& path);
    void walkTrees(const std::vector<std::string>& paths);
    void walkDirectory(const std::string& path);

    bool aborted() const { return aborted_; }

private:
    bool aborted_ = false;
    bool recursive_ = true;
    QVWalkerDelegate* delegate_ = nullptr;  // not owned
    std::vector<std::string> types_;
    std::set<std::pair<dev_t, ino_t>> walking_;  // the directories on the way down
};
