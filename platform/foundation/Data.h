#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>
#include <string>
#include <vector>

// A byte buffer, as the platform's data objects are.
using Data = std::vector<uint8_t>;

// The whole contents of a file; false when it cannot be read or is no regular file.
bool readFileContents(const std::string& path, Data* contents);

// The regular file at path opened for reading (closed on exec), its status in info; -1 when it
// cannot be opened or is anything else, with errno telling why (EISDIR for a folder, ENOTSUP
// for a pipe, a device or a socket). Never waits: a pipe without a writer or a device is
// refused at once.
int openRegularFile(const std::string& path, struct stat* info);

// Replaces the file at path with the bytes, atomically: they go to a temporary file in the
// same folder, which is flushed to disk and renamed over the old file. On any failure the old
// file is untouched, the temporary file is removed and the answer is false. An existing file
// keeps its permissions.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t length);
inline bool writeFileAtomically(const std::string& path, const Data& data) {
    return writeFileAtomically(path, data.data(), data.size());
}
