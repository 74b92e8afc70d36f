#include "platform/foundation/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Written bytes are handed to the disk in runs of this many, so that the flush before the
// rename finds little left to do.
constexpr size_t writebackRun = size_t(8) << 20;
// Below this size the replaced file's cache is let go of by the rename without any cost.
constexpr off_t cachedFileWorthDropping = off_t(1) << 20;

// The file a save replaces: the end of a chain of symbolic links, so that the link stays and
// its file gets the bytes.
std::string replacedFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

// The folder part of a path, with its final slash; empty for a name alone.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Lets go of the cached pages of the file at path; nothing when it cannot be opened.
void dropCachedPages(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Flushes the folder's entries, the renamed one among them. A file system that cannot flush a
// folder leaves the name as durable as it makes it: the new file is in place either way.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace

// The temporary name is short, whatever the length of the file's: a name near the limit of 255
// bytes could not take a suffix.
AtomicFile::AtomicFile(const std::string& path)
    : path_(replacedFile(path)), temporary_(folderOf(path_) + ".clarivo-XXXXXX") {
    // Only a regular file is replaced: a device, a pipe or a socket would be swapped for a
    // plain file (a save to /dev/null would leave the system without one).
    struct stat existing{};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error_ = S_ISDIR(existing.st_mode) ? EISDIR : ENOTSUP;
        return;
    }
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    if (exists && existing.st_size >= cachedFileWorthDropping)
        dropCache_ = std::jthread([file = path_] { dropCachedPages(file); });
}

AtomicFile::~AtomicFile() {
    if (fd_ < 0) return;
    // The caller may still want errno of the failure it reports.
    const int saved = errno;
    ::close(fd_);
    ::unlink(temporary_.c_str());
    errno = saved;
}

bool AtomicFile::fail() {
    if (error_ == 0) error_ = errno ? errno : EIO;
    return false;
}

bool AtomicFile::writeAt(const void* bytes, size_t length, size_t offset) {
    if (fd_ < 0 || error_) return false;
    const char* from = static_cast<const char*>(bytes);
    while (length > 0) {
        const ssize_t n = ::pwrite(fd_, from, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail();
        from += n;
        offset += static_cast<size_t>(n);
        length -= static_cast<size_t>(n);
    }
    startWriteback(offset);
    return true;
}

void AtomicFile::startWriteback(size_t end) {
    // Writes run forwards but for the odd header written again; those go with the flush.
    if (end < writebackFrom_ + writebackRun) return;
    sync_file_range(fd_, off_t(writebackFrom_), off_t(end - writebackFrom_), SYNC_FILE_RANGE_WRITE);
    writebackFrom_ = end;
}

long AtomicFile::readAt(void* bytes, size_t length, size_t offset) {
    if (fd_ < 0 || error_) return -1;
    for (;;) {
        const ssize_t n = ::pread(fd_, bytes, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(), -1;
        return static_cast<long>(n);
    }
}

bool AtomicFile::commit() {
    if (fd_ < 0 || error_) return false;
    struct stat existing{};
    mode_t mode;
    if (::stat(path_.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd_, mode) == 0 && fsync(fd_) == 0;
    if (!ok) fail();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && ok) ok = fail();
    if (dropCache_.joinable()) dropCache_.join();
    if (ok && ::rename(temporary_.c_str(), path_.c_str()) != 0) ok = fail();
    if (!ok) {
        const int saved = errno;
        ::unlink(temporary_.c_str());
        errno = saved;
        return false;
    }
    syncFolder(folderOf(path_));
    return true;
}
