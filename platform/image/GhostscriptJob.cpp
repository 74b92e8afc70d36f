#include "platform/image/GhostscriptJob.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/foundation/ChildProcesses.h"
#include "platform/foundation/Format.h"

extern char** environ;

namespace {

constexpr size_t keptBytes = 1024;   // of what gs says
constexpr size_t reasonBytes = 200;  // of that, in the log

constexpr std::string_view folderPrefix = "clarivo-gs-";

// Removes the folders of runs whose program was killed outright before it could (they are
// named after the program's process), leaving those of programs that still run.
void removeFoldersOfEndedPrograms(const std::string& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(folderPrefix)) continue;
        char* end = nullptr;
        const long pid = strtol(name.c_str() + folderPrefix.size(), &end, 10);
        if (pid <= 0 || *end != '-' || pid == getpid() || kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
        std::filesystem::remove_all(entry.path(), error);
    }
}

// A private folder for one run, "" when none can be made.
std::string makePrivateFolder() {
    const char* variable = getenv("TMPDIR");
    const std::string base = variable && *variable ? variable : "/tmp";
    removeFoldersOfEndedPrograms(base);
    std::string pattern = base + "/" + std::string(folderPrefix) + std::to_string(getpid()) + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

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

// The program found on PATH, looked up before the fork so the child only calls execve.
std::string executable(const std::string& name) {
    const char* path = getenv("PATH");
    std::string_view folders(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        std::string candidate(folders.substr(0, colon));
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
        candidate = (candidate.empty() ? "." : candidate) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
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
// gets back to its loop however fast the child writes. True at the end of the output.
bool drain(int fd, std::string* kept) {
    char buffer[4096];
    for (int reads = 0; reads < 64; ++reads) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return true;
        if (n < 0) return errno != EAGAIN;
        if (kept->size() < keptBytes)
            kept->append(buffer, std::min(size_t(n), keptBytes - kept->size()));
    }
    return false;
}

// Why gs failed, for the log: the line where it names the error, or else the first line it
// printed, made printable and kept short; how it ended when it said nothing.
std::string reason(const std::string& said, int status) {
    std::string_view line;
    for (size_t start = 0; start < said.size();) {
        size_t end = said.find_first_of("\r\n", start);
        if (end == std::string::npos) end = said.size();
        const std::string_view candidate(said.data() + start, end - start);
        if (line.empty()) line = candidate;
        if (candidate.find("Error:") != std::string_view::npos) {
            line = candidate;
            break;
        }
        start = end + 1;
    }
    if (line.size() > reasonBytes) {
        size_t end = reasonBytes;  // never within a character
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        line = line.substr(0, end);
    }
    std::string text;
    for (char c : line) text += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    if (!text.empty()) return text;
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

std::unique_ptr<GhostscriptJob> GhostscriptJob::start(const Data& program, bool isPDF,
                                                      int pixelsWide, int pixelsHigh) {
    std::unique_ptr<GhostscriptJob> job(new GhostscriptJob);
    job->launch(program, isPDF, pixelsWide, pixelsHigh);
    return job;
}

bool GhostscriptJob::launch(const Data& program, bool isPDF, int pixelsWide, int pixelsHigh) {
    folder_ = makePrivateFolder();
    if (folder_.empty()) {
        end("EPS picture not rendered: no temporary folder");
        return false;
    }
    const std::string input = folder_ + (isPDF ? "/picture.pdf" : "/picture.eps");
    const std::string output = folder_ + "/picture.ppm";
    if (!writeFileAtomically(input, program)) {
        end("EPS picture not rendered: cannot write " + input);
        return false;
    }
    const std::string gs = executable("gs");
    if (gs.empty()) {
        end("EPS picture not rendered: no gs program");
        return false;
    }
    // The picture's path is absolute and follows -f, so it is never taken for an option. The
    // page is fixed at the bounding box and one page is drawn, so the program cannot make the
    // output larger than the picture it claims to be.
    std::vector<std::string> argv = {
        "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=ppmraw", "-r72",
        "-dFIXEDMEDIA", "-dFIXEDRESOLUTION",
        "-dDEVICEWIDTHPOINTS=" + std::to_string(pixelsWide),
        "-dDEVICEHEIGHTPOINTS=" + std::to_string(pixelsHigh),
        "-dFirstPage=1", "-dLastPage=1", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
        outputFileArgument(output), "-f", input};
    std::vector<std::string> env = childEnvironment(folder_);
    std::vector<char*> args = pointers(argv), envp = pointers(env);

    int pipeEnds[2];
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0) {
        if (nothing >= 0) ::close(nothing);
        end("EPS picture not rendered: gs failed: no pipe");
        return false;
    }
    slot_ = ChildProcesses::add(folder_);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child: system calls only until execve.
        setpgid(0, 0);  // its own group, so that anything it starts is killed with it
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);  // we died before the signal was asked for
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int number = 1; number < NSIG; ++number) signal(number, SIG_DFL);
        dup2(nothing, 0);
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close_range(3, ~0u, 0);
        execve(gs.c_str(), args.data(), envp.data());
        _exit(127);
    }
    ::close(nothing);
    ::close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (pid < 0) {
        ChildProcesses::remove(slot_);
        slot_ = -1;
        end("EPS picture not rendered: gs failed: cannot start it");
        return false;
    }
    setpgid(pid, pid);  // also here, so the group exists whichever of us runs first
    pid_ = pid;
    ChildProcesses::setGroup(slot_, pid);
    fcntl(output_, F_SETFL, O_NONBLOCK);
    process_ = int(syscall(SYS_pidfd_open, pid, 0));
    events_ = epoll_create1(EPOLL_CLOEXEC);
    for (int fd : {output_, process_}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (fd >= 0 && events_ >= 0) epoll_ctl(events_, EPOLL_CTL_ADD, fd, &event);
    }
    if (events_ < 0) {  // nothing would ever tell the loop gs has something to say
        killProcess();
        end("EPS picture not rendered: gs failed: no descriptor left");
        return false;
    }
    return true;
}

GhostscriptJob::~GhostscriptJob() {
    killProcess();
    closeDescriptors();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool GhostscriptJob::poll() {
    if (finished_) return true;
    if (output_ >= 0 && drain(output_, &said_)) {
        if (events_ >= 0) epoll_ctl(events_, EPOLL_CTL_DEL, output_, nullptr);
        ::close(output_);
        output_ = -1;
    }
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    // Without a process descriptor (kernels before 5.3) the end of the output is the sign gs
    // is ending.
    if (done == 0 && output_ < 0 && process_ < 0) done = waitpid(pid_, &status, 0);
    if (done == pid_ || (done < 0 && errno == ECHILD)) {
        if (output_ >= 0) drain(output_, &said_);
        finish(done == pid_ ? status : 0);
    }
    return finished_;
}

void GhostscriptJob::stop(double limit) {
    if (finished_) return;
    killProcess();
    end(format("EPS picture not rendered: gs was stopped after %g seconds", limit));
}

void GhostscriptJob::wait(double limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(limit);
    while (!poll()) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) {
            stop(limit);
            return;
        }
        pollfd ready{descriptor(), POLLIN, 0};
        ::poll(&ready, 1, int(std::min(left * 1000.0 + 1, 1000.0)));
    }
}

void GhostscriptJob::killProcess() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
    ChildProcesses::remove(slot_);
    slot_ = -1;
    pid_ = 0;
}

void GhostscriptJob::end(std::string failure) {
    failure_ = std::move(failure);
    finished_ = true;
    closeDescriptors();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void GhostscriptJob::finish(int status) {
    ChildProcesses::remove(slot_);
    slot_ = -1;
    pid_ = 0;
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        end("EPS picture not rendered: gs failed: " + reason(said_, status));
        return;
    }
    if (!readFileContents(folder_ + "/picture.ppm", &page_)) {
        end("EPS picture not rendered: gs made no page");
        return;
    }
    end({});
}

void GhostscriptJob::closeDescriptors() {
    for (int* fd : {&output_, &process_, &events_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}
