#include "platform/foundation/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The file a save replaces: the end of a chain of symbolic links, so that the link stays and
// its file gets the bytes.
std::string replacedFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(replacedFile(path)), temporary_(path_ + ".XXXXXX") {
    // Only a regular file is replaced: a device, a pipe or a socket would be swapped for a
    // plain file (a save to /dev/null would leave the system without one).
    struct stat existing{};
    if (::stat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        error_ = S_ISDIR(existing.st_mode) ? EISDIR : ENOTSUP;
        return;
    }
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) error_ = errno;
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
    return true;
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
    if (ok && ::rename(temporary_.c_str(), path_.c_str()) != 0) ok = fail();
    if (!ok) {
        const int saved = errno;
        ::unlink(temporary_.c_str());
        errno = saved;
    }
    return ok;
}
