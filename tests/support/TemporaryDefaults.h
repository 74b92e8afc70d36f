#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/foundation/UserDefaults.h"

// While it lives, the user defaults are a fresh file of their own under the temporary folder,
// read anew on first use; afterwards the file is gone and the shared database dropped.
class TemporaryDefaults {
public:
    explicit TemporaryDefaults(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("clarivo-" + name + "-" + std::to_string(::getpid()) + ".plist")) {
        std::filesystem::remove(path_);
        ::setenv("CLARIVO_DEFAULTS", path_.c_str(), 1);
        UserDefaults::resetStandardUserDefaults();
    }
    ~TemporaryDefaults() {
        UserDefaults::resetStandardUserDefaults();
        std::filesystem::remove(path_);
        ::unsetenv("CLARIVO_DEFAULTS");
    }
    TemporaryDefaults(const TemporaryDefaults&) = delete;
    TemporaryDefaults& operator=(const TemporaryDefaults&) = delete;

private:
    std::filesystem::path path_;
};
