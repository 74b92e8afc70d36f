#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

// Whether the call returns while nothing writes to the pipe. A call still waiting after a long
// while would wait for ever: the pipe's other end is then opened to let it go, and the call
// counts as having waited.
inline bool returnsWithoutAWriter(const std::filesystem::path& pipe, const std::function<void()>& call) {
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::thread caller([&] {
        call();
        returned.set_value();
    });
    const bool waited = done.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    caller.join();
    return !waited;
}
