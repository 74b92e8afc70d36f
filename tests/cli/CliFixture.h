#pragma once

// clarivo-cli run as a child process in a temporary folder of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"

extern char** environ;

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // exit status, or -1 when the child did not exit normally
    std::string out, err;
};

inline std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string joined(const std::vector<std::string>& arguments) {
    std::string text = "clarivo-cli";
    for (const std::string& a : arguments) text += " " + a;
    return text;
}

inline int countLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

class CliFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "clarivo-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs a program with the arguments, standard output and error going to files.
    Outcome run(const std::string& program, const std::vector<std::string>& arguments) {
        fs::path out = folder / ".stdout", err = folder / ".stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> all{program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Outcome result;
        int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return result;
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = contents(out);
        result.err = contents(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }
    Outcome cli(const std::vector<std::string>& arguments) { return run(CLARIVO_CLI, arguments); }

    std::string write(const std::string& name, const Data& data) {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), data.size());
        return path;
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    // Everything in the folder: a failed command must leave nothing behind.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};
