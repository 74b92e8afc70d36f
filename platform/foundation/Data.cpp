#include "platform/foundation/Data.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/AtomicFile.h"

bool readFileContents(const std::string& path, Data* contents) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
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
