#pragma once

#include <string>
#include <vector>

// Path helpers of the walker and the file manager; the separator is "/".

// A leading "~" or "~user" replaced by that user's home directory; other paths unchanged.
std::string expandTildeInPath(const std::string& path);
// The text after the last "." of the last path component; empty when it has none.
std::string pathExtension(const std::string& path);
// path + "/" + name, without doubling a separator at the end of path.
std::string stringByAppendingPathComponent(const std::string& path, const std::string& name);
// True when the path exists and is a directory (links followed).
bool isDirectoryAtPath(const std::string& path);
// The names in the directory in byte order, without "." and ".."; none when it cannot be read.
std::vector<std::string> directoryContentsAtPath(const std::string& path);
