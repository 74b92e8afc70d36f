// Runs a fuzz target without libFuzzer: every file named, and every file in each folder named,
// goes once through LLVMFuzzerTestOneInput, so the seed corpus and the reproducers replay in an
// ordinary test build.
//
// With --memory-limit-mb=N each input runs in a child process of its own (this program again),
// limited to N MiB, and a child that does not end normally fails the replay; the children's
// peak memory and time are printed. Without AddressSanitizer the limit is the child's address
// space (RLIMIT_AS). AddressSanitizer reserves terabytes of address space for its shadow, so
// under it the child runs with its allocator's own limits instead: an attempt to allocate more
// than N MiB at once ends it (stricter than an address-space limit, where malloc would answer
// null), and so does resident memory passing N MiB.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"

#if defined(__SANITIZE_ADDRESS__)
#define CLARIVO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLARIVO_UNDER_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

bool collectInputs(const char* argument, std::vector<fs::path>* inputs) {
    const fs::path path(argument);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
            if (entry.is_regular_file()) inputs->push_back(entry.path());
    } else if (fs::is_regular_file(path, error)) {
        inputs->push_back(path);
    } else {
        std::fprintf(stderr, "replay: no such file or folder: %s\n", argument);
        return false;
    }
    return true;
}

void replay(const fs::path& input) {
    std::ifstream file(input, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

// Runs one input in a child under the limit; false when the child did not end with status 0.
bool replayInChild(const char* self, const fs::path& input, unsigned long limitMiB) {
    timeval start, end;
    gettimeofday(&start, nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
#ifdef CLARIVO_UNDER_ASAN
        std::string options = "allocator_may_return_null=0:max_allocation_size_mb=" +
                              std::to_string(limitMiB) +
                              ":hard_rss_limit_mb=" + std::to_string(limitMiB);
        if (const char* given = std::getenv("ASAN_OPTIONS")) options = std::string(given) + ":" + options;
        setenv("ASAN_OPTIONS", options.c_str(), 1);
#else
        const rlim_t bytes = rlim_t(limitMiB) << 20;
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
#endif
        execl(self, self, input.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    gettimeofday(&end, nullptr);
    const double seconds = double(end.tv_sec - start.tv_sec) + (end.tv_usec - start.tv_usec) / 1e6;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("%s: peak %ld MiB, %.2f s%s\n", input.filename().c_str(), usage.ru_maxrss / 1024,
                seconds,
                ok ? "" : WIFSIGNALED(status) ? " -- KILLED" : " -- FAILED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long limitMiB = 0;
    std::vector<fs::path> inputs;
    const std::string_view limitOption = "--memory-limit-mb=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(limitOption))
            limitMiB = std::strtoul(argv[i] + limitOption.size(), nullptr, 10);
        else if (!collectInputs(argv[i], &inputs))
            return 2;
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    int failed = 0;
    for (const fs::path& input : inputs) {
        if (limitMiB == 0) replay(input);
        else failed += !replayInChild("/proc/self/exe", input, limitMiB);
    }
    std::printf("replayed %zu inputs%s\n", inputs.size(),
                failed ? (", " + std::to_string(failed) + " failed").c_str() : "");
    return failed ? 1 : 0;
}
