#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// CLARIVO_THREADS set for the life of the object (the thread pools made meanwhile use that
// many threads); the old setting comes back afterwards.
class ScopedThreadCount {
public:
    explicit ScopedThreadCount(int threads) {
        if (const char* old = std::getenv("CLARIVO_THREADS")) old_ = old;
        setenv("CLARIVO_THREADS", std::to_string(threads).c_str(), 1);
    }
    ~ScopedThreadCount() {
        if (old_) setenv("CLARIVO_THREADS", old_->c_str(), 1);
        else unsetenv("CLARIVO_THREADS");
    }
    ScopedThreadCount(const ScopedThreadCount&) = delete;
    ScopedThreadCount& operator=(const ScopedThreadCount&) = delete;

private:
    std::optional<std::string> old_;
};
