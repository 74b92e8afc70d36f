// gs never outlives clarivo-cli: killed while it renders a picture that never ends, the
// program takes gs with it.
#include "CliFixture.h"

#include <signal.h>

#include <chrono>
#include <thread>

namespace {

// Waits, a few seconds at most, until the condition holds.
bool eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// The process whose command line names the text, 0 when none runs (a zombie has ended).
pid_t processNaming(const std::string& text) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string commandLine = contents(entry.path() / "cmdline");
        if (commandLine.find(text) == std::string::npos) continue;
        const std::string stat = contents(entry.path() / "stat");
        const size_t state = stat.rfind(')');
        if (state != std::string::npos && state + 2 < stat.size() && stat[state + 2] == 'Z') continue;
        return pid_t(std::stoi(name));
    }
    return 0;
}

}  // namespace

class GhostscriptLifetimeTest : public CliFixture {
protected:
    // clarivo-cli info on a picture that never ends, with its temporary folder in ours; answers
    // once gs runs.
    pid_t startRendering() {
        temporary = path("tmp");
        fs::create_directory(temporary);
        const std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n";
        const std::string picture = write("endless.eps", Data(text.begin(), text.end()));
        const pid_t cli = fork();
        if (cli == 0) {
            setenv("TMPDIR", temporary.c_str(), 1);
            const int quiet = ::open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execl(CLARIVO_CLI, "clarivo-cli", "info", picture.c_str(), nullptr);
            _exit(127);
        }
        EXPECT_GT(cli, 0);
        EXPECT_TRUE(eventually([&] { return processNaming(temporary + "/clarivo-gs-") != 0; }));
        return cli;
    }

    std::string temporary;
};

TEST_F(GhostscriptLifetimeTest, GsEndsWithTheProgramHoweverTheProgramIsKilled) {
    const struct {
        int signal;
        bool folderRemoved;  // a program killed outright leaves it to the next rendering
    } cases[] = {{SIGTERM, true}, {SIGINT, true}, {SIGHUP, true}, {SIGKILL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        const pid_t cli = startRendering();
        const pid_t gs = processNaming(temporary + "/clarivo-gs-");
        ASSERT_NE(gs, 0);
        kill(cli, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(cli, &status, 0), cli);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
        EXPECT_TRUE(eventually([&] { return processNaming(temporary + "/clarivo-gs-") == 0; }));
        if (c.folderRemoved) {
            EXPECT_TRUE(fs::is_empty(temporary));
        }
        const std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n";
        const std::string next = write("next.eps", Data(text.begin(), text.end()));
        const Outcome after = run("env", {"TMPDIR=" + temporary, CLARIVO_CLI, "info", next});
        EXPECT_EQ(after.status, 0) << after.err;
        EXPECT_TRUE(fs::is_empty(temporary));
        fs::remove_all(temporary);
    }
}
