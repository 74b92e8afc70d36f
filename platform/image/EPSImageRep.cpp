#include "platform/image/EPSImageRep.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Decoders.h"

extern char** environ;

namespace {

bool startsWith(const Data& data, std::string_view prefix) {
    return data.size() >= prefix.size() && memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}

uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Four numbers at the start of text, as after "%%BoundingBox:" or "/MediaBox [".
bool parseBox(std::string_view text, Rect* box) {
    std::string numbers(text.substr(0, 160));
    const char* p = numbers.c_str();
    while (*p == ' ' || *p == '\t' || *p == '[') ++p;
    double v[4];
    for (double& value : v) {
        char* end;
        value = strtod(p, &end);
        if (end == p || !std::isfinite(value)) return false;
        p = end;
    }
    const double width = v[2] - v[0], height = v[3] - v[1];
    if (!(width > 0 && height > 0 && width < 1e6 && height < 1e6)) return false;
    *box = Rect(float(v[0]), float(v[1]), float(width), float(height));
    return true;
}

// The box after the first key, or after the last one when the first says "(atend)".
bool readBox(std::string_view text, std::string_view key, Rect* box) {
    const size_t first = text.find(key);
    if (first == std::string_view::npos) return false;
    if (parseBox(text.substr(first + key.size()), box)) return true;
    const size_t last = text.rfind(key);
    return last != first && parseBox(text.substr(last + key.size()), box);
}

// A private folder for one gs run, removed with everything in it when this goes.
class PrivateFolder {
public:
    PrivateFolder() {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/clarivo-gs-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The environment of the child: ours, with the temporary folder variables pointing into its
// private folder.
std::vector<std::string> childEnvironment(const std::string& folder) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with("TMPDIR=") || entry.starts_with("TMP=") ||
            entry.starts_with("TEMP=") || entry.starts_with("TEMPDIR="))
            continue;
        env.emplace_back(entry);
    }
    for (const char* name : {"TMPDIR=", "TMP=", "TEMP="}) env.push_back(name + folder);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// The first line of what gs said, or as much of it as fits.
std::string firstLine(const std::string& output) {
    return output.substr(0, output.find('\n'));
}

// gs reads "%d" and the like in an output file name as a page number: a literal '%' is "%%".
std::string outputFileArgument(const std::string& path) {
    std::string argument = "-sOutputFile=";
    for (char c : path) {
        if (c == '%') argument += '%';
        argument += c;
    }
    return argument;
}

// Reads what the child has written so far, keeping the first bytes only: a program that talks
// without end costs neither memory nor disk. A bounded number of reads per call, so the caller
// gets back to its clock however fast the child writes.
void drain(int fd, std::string* kept) {
    constexpr size_t keptBytes = 1024;
    char buffer[4096];
    for (int reads = 0; reads < 64; ++reads) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nothing more for now, or the end
        if (kept->size() < keptBytes)
            kept->append(buffer, std::min(size_t(n), keptBytes - kept->size()));
    }
}

enum class Outcome { finished, failed, timedOut };

// Runs argv with env, its standard output and error read through a pipe (the first bytes kept
// in *output), and waits at most limit seconds, then kills it.
Outcome runChild(std::vector<std::string> argv, std::vector<std::string> env, double limit,
                 std::string* output) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return Outcome::failed;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that anything it starts is killed with it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid;
    std::vector<char*> args = pointers(argv), envp = pointers(env);
    const int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return Outcome::failed;
    }
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    int status = 0;
    Outcome outcome = Outcome::failed;
    for (;;) {
        drain(pipeEnds[0], output);
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            drain(pipeEnds[0], output);
            outcome = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::finished
                                                                    : Outcome::failed;
            break;
        }
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            outcome = Outcome::timedOut;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(pipeEnds[0]);
    return outcome;
}

}  // namespace

bool EPSImageRep::isPostScriptOrPDF(const Data& data) {
    return startsWith(data, "%!") || startsWith(data, "%PDF-") ||
           startsWith(data, "\xC5\xD0\xD3\xC6");
}

std::shared_ptr<EPSImageRep> EPSImageRep::initWithData(const Data& data) {
    auto rep = std::shared_ptr<EPSImageRep>(new EPSImageRep);
    if (startsWith(data, "\xC5\xD0\xD3\xC6")) {
        // A DOS EPS file: a binary header pointing at the PostScript section.
        if (data.size() < 30) {
            logLine("EPS picture not read: the data ends early");
            return nullptr;
        }
        const uint32_t offset = littleEndian32(&data[4]), length = littleEndian32(&data[8]);
        if (offset > data.size() || length > data.size() - offset) {
            logLine("EPS picture not read: the data ends early");
            return nullptr;
        }
        rep->data_.assign(data.begin() + offset, data.begin() + offset + length);
    } else if (startsWith(data, "%!") || startsWith(data, "%PDF-")) {
        rep->data_ = data;
        rep->isPDF_ = startsWith(data, "%PDF-");
    } else {
        logLine("EPS picture not read: not PostScript or PDF");
        return nullptr;
    }
    const std::string_view text(reinterpret_cast<const char*>(rep->data_.data()),
                                rep->data_.size());
    if (!readBox(text, rep->isPDF_ ? "/MediaBox" : "%%BoundingBox:", &rep->boundingBox_)) {
        logLine(rep->isPDF_ ? "PDF picture not read: no media box"
                            : "EPS picture not read: no bounding box");
        return nullptr;
    }
    rep->size_ = rep->boundingBox_.size;
    rep->pixelsWide_ = int(std::ceil(rep->boundingBox_.width()));
    rep->pixelsHigh_ = int(std::ceil(rep->boundingBox_.height()));
    return rep;
}

std::shared_ptr<BitmapImageRep> EPSImageRep::render() const {
    if (uint64_t(pixelsWide_) * uint64_t(pixelsHigh_) * 3 > BitmapImageRep::maximumBufferBytes) {
        log("EPS picture not rendered: picture of %d x %d pixels is too large", pixelsWide_,
            pixelsHigh_);
        return nullptr;
    }
    PrivateFolder folder;
    if (folder.path().empty()) {
        logLine("EPS picture not rendered: no temporary folder");
        return nullptr;
    }
    const std::string input = folder.path() + (isPDF_ ? "/picture.pdf" : "/picture.eps");
    const std::string output = folder.path() + "/picture.ppm";
    if (!writeFileAtomically(input, data_)) {
        logLine("EPS picture not rendered: cannot write " + input);
        return nullptr;
    }
    // The picture's path is absolute and follows -f, so it is never taken for an option. The
    // page is fixed at the bounding box and one page is drawn, so the program cannot make the
    // output larger than the picture it claims to be.
    std::vector<std::string> argv = {
        "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=ppmraw", "-r72",
        "-dFIXEDMEDIA", "-dFIXEDRESOLUTION",
        "-dDEVICEWIDTHPOINTS=" + std::to_string(pixelsWide_),
        "-dDEVICEHEIGHTPOINTS=" + std::to_string(pixelsHigh_),
        "-dFirstPage=1", "-dLastPage=1", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
        outputFileArgument(output), "-f", input};
    std::string messages;
    switch (runChild(std::move(argv), childEnvironment(folder.path()), timeLimit_, &messages)) {
    case Outcome::timedOut:
        log("EPS picture not rendered: gs was stopped after %g seconds", timeLimit_);
        return nullptr;
    case Outcome::failed:
        logLine("EPS picture not rendered: gs failed: " + firstLine(messages));
        return nullptr;
    case Outcome::finished:
        break;
    }
    Data page;
    if (!readFileContents(output, &page)) {
        logLine("EPS picture not rendered: gs made no page");
        return nullptr;
    }
    auto bitmap = decodePNM(page);
    if (bitmap) bitmap->setSize(size_);
    return bitmap;
}
