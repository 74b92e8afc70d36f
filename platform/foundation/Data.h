#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A byte buffer, as the platform's data objects are.
using Data = std::vector<uint8_t>;

// The whole contents of a file; false when it cannot be read.
bool readFileContents(const std::string& path, Data* contents);

// Replaces the file at path with the bytes, atomically: they go to a temporary file in the
// same folder, which is flushed to disk and renamed over the old file. On any failure the old
// file is untouched, the temporary file is removed and the answer is false. An existing file
// keeps its permissions.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t length);
inline bool writeFileAtomically(const std::string& path, const Data& data) {
    return writeFileAtomically(path, data.data(), data.size());
}
