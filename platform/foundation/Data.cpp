#include "platform/foundation/Data.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/AtomicFile.h"

int openRegularFile(const std::string& path, struct stat* info) {
    // Without O_NONBLOCK opening a pipe waits for a writer; on a regular file it changes nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    int error;
    if (fstat(fd, info) != 0) error = errno;
    else if (S_ISREG(info->st_mode)) return fd;
    else error = S_ISDIR(info->st_mode) ? EISDIR : ENOTSUP;
    ::close(fd);
    errno = error;
    return -1;
}

bool readFileContents(const std::string& path, Data* contents) {
    struct stat info{};
    const int fd = openRegularFile(path, &info);
    if (fd < 0) return false;
    // Read straight into a buffer of the file's size; a file that grew meanwhile is read on.
    Data bytes(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    uint8_t more[65536];
    for (;;) {
        const bool full = filled == bytes.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (full) bytes.insert(bytes.end(), more, more + n);
        filled += static_cast<size_t>(n);
    }
    bytes.resize(filled);
    ::close(fd);
    *contents = std::move(bytes);
    return true;
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t length) {
    AtomicFile file(path);
    const bool written = file.isOpen() && file.writeAt(bytes, length, 0) && file.commit();
    if (!written) errno = file.error();  // callers report strerror(errno)
    return written;
}
