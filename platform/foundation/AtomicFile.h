#pragma once

#include <cstddef>
#include <string>
#include <thread>

// A file that replaces the one at a path atomically, written as its bytes are made: they go to
// a temporary file of a short name of its own in the same folder, which commit() flushes to
// disk and renames over the path; the folder is flushed after, so that the new name survives a
// crash too. Until then, and for good when anything fails or the object goes without commit(),
// the old file is untouched; the temporary file is removed. An existing file keeps its
// permissions; a symbolic link keeps pointing to its file, which is the one replaced; anything
// but a regular file (a folder, a device, a pipe) is never replaced.
//
// So that commit() does not wait for all the bytes at once, the disk is given them while they
// are written, and the replaced file's cached pages are let go of meanwhile, on a thread of
// their own, rather than by the rename.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False when the temporary file could not be made; error() says why.
    bool isOpen() const { return fd_ >= 0; }
    // Writes all the bytes at offset; false on failure.
    bool writeAt(const void* bytes, size_t length, size_t offset);
    // Reads up to length bytes at offset, as written so far; the count, or -1 on failure.
    long readAt(void* bytes, size_t length, size_t offset);
    // Flushes, renames over the path; false on failure. Nothing can be written after it.
    bool commit();
    // The errno of the first failure; 0 while there is none.
    int error() const { return error_; }

private:
    bool fail();
    void startWriteback(size_t end);

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
    size_t writebackFrom_ = 0;  // the bytes from here on have not been handed to the disk yet
    std::jthread dropCache_;
};
