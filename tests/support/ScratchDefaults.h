/*
 * Gives each test a defaults file named by process id and resets the shared UserDefaults before
 * and after it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/foundation/UserDefaults.h"

// A test whose user defaults live in a file of its own, removed afterwards.
class ScratchDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() / ("clarivo-defaults-" + std::to_string(::getpid()) + ".plist");
        // The name repeats within one process, so a leftover file would feed old values in.
        std::filesystem::remove(path_);
        ::setenv("CLARIVO_DEFAULTS", path_.c_str(), 1);
        UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override {
        // Reset while the file's path is still set, before the file goes.
        UserDefaults::resetStandardUserDefaults();
        std::filesystem::remove(path_);
        ::unsetenv("CLARIVO_DEFAULTS");
    }
    std::filesystem::path path_;
};
