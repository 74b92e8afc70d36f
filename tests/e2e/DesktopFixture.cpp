/*
 * Runs the program on an X server started for the test and compares the screen with pictures drawn
 * by the command line program. Set-up makes the folders and then starts the server; a test
 * launches the program, waits for its windows and takes screenshots until the expected picture
 * turns up. Each step a test announces is kept, so that a failure names it both in the test's
 * output and in the evidence. Tear-down takes that evidence before it kills the program, while its
 * windows are still on the screen.
 */
#include "DesktopFixture.h"

#include <sys/stat.h>

#include <cstdlib>

#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "engine/CompactBitmap.h"

namespace fs = std::filesystem;

void DesktopFixture::SetUp() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    output = fs::current_path() / "e2e-output" / (std::string(info->test_suite_name()) + "." + info->name());
    // The output stays after the test for inspection, so what an earlier run left is removed here.
    fs::remove_all(output);
    fs::create_directories(output);
    work = output / "work";
    for (const char* folder : {"work", "config"}) fs::create_directories(output / folder);
    // The runtime folder holds the program's socket, whose path must stay short (108 bytes).
    std::string pattern = (fs::temp_directory_path() / "clarivo-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so afterwards the pattern holds the
    // real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    runtime = pattern;

    std::string why;
    // Tear-down runs for a skipped test too; started stays false then, so no screenshot is asked
    // of a server that does not run.
    if (!x.start(output, why)) GTEST_SKIP() << "no X server can start here: " << why;
    started = true;
}

void DesktopFixture::TearDown() {
    if (HasFailure() && started) keepEvidence();
    program.kill();
    trace_.reset();
    // The path is still empty if the folder could not be made.
    if (!runtime.empty()) fs::remove_all(runtime);
}

Process::Environment DesktopFixture::programEnvironment() const {
    Process::Environment env = x.environment();
    // Settings, state and home all lie in the test's own folders, so a test neither depends on the
    // user's settings nor changes them. The runtime folder also keeps the program apart from one
    // the user has running.
    env["XDG_RUNTIME_DIR"] = runtime.string();
    env["XDG_CONFIG_HOME"] = (output / "config").string();
    env["XDG_STATE_HOME"] = (output / "config").string();
    env["CLARIVO_DEFAULTS"] = (output / "config" / "Defaults.plist").string();
    env["HOME"] = work.string();
    env["XDG_DATA_HOME"] = (work / ".local" / "share").string();
    env["QT_QPA_PLATFORM"] = "";  // the real X server, not the offscreen platform of the unit tests
    env["CLARIVO_RESOURCES"] = CLARIVO_SOURCE_DIR "/resources";
    env["LSAN_OPTIONS"] = "suppressions=" CLARIVO_SOURCE_DIR "/tests/e2e/lsan.supp";
    return env;
}

// A failed assertion leaves only this function, so the test that called it goes on with the
// failure recorded.
void DesktopFixture::launch(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{CLARIVO_APP};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ASSERT_TRUE(program.start(argv, programEnvironment(), output / "clarivo.log")) << "clarivo does not start";
}

// A window that does not appear is recorded as a failure and stays 0 in the result, so callers
// should look before using it.
DesktopFixture::Windows DesktopFixture::launchOn(const std::string& picture) {
    launch({picture});
    std::string title = "^";
    // The title is matched as a regular expression, so special characters are escaped: a+b.tiff
    // becomes ^a\\+b\\.tiff. The end is left open, so the title may go on after the name.
    for (const char c : fs::path(picture).filename().string()) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) title += '\\';
        title += c;
    }
    Windows windows;
    windows.document = x.waitForWindow(title, std::chrono::seconds(30));
    if (!windows.document) {
        ADD_FAILURE() << "no window titled " << fs::path(picture).filename();
        return windows;
    }
    windows.inspector = x.waitForWindow("^Tools$", std::chrono::seconds(10));
    if (!windows.inspector) ADD_FAILURE() << "no tool inspector";
    return windows;
}

void DesktopFixture::cli(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{CLARIVO_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ToolResult result = runTool(argv, {}, std::chrono::seconds(60));
    ASSERT_EQ(result.status, 0) << "clarivo-cli failed: " << result.out;
}

std::vector<std::string> DesktopFixture::tool(const std::string& name, std::vector<std::string> more) {
    std::vector<std::string> arguments{"--tool", name, "--size", "160x120"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Every call writes to the same file, so the picture is read into memory before it is returned and
// a later call does not disturb it.
Screenshot DesktopFixture::preview(const std::vector<std::string>& arguments, const std::string& in) {
    const std::string out = (work / "expected.tiff").string();
    std::vector<std::string> all{"preview"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.push_back(in);
    all.push_back(out);
    cli(all);
    auto picture = CompactBitmap::initWithContentsOfFile(out);
    if (!picture) {
        ADD_FAILURE() << "the preview does not read back";
        return {};
    }
    return Screenshot::fromBitmap(*picture);
}

std::shared_ptr<CompactBitmap> DesktopFixture::pattern(int width, int height, int seed) {
    auto picture = CompactBitmap::initWithPixelSize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture->bitmapData() + y * picture->bytesPerRow();
        for (int x = 0; x < width; ++x) {
            // Blocks of 8 by 8 pixels get distinct mixes, and x and y shift the colour within a
            // block, which helps an exact search find one place only. With seed 0, the pixel at x
            // 8, y 0 lies in block 31 and gets 115, 153 and 29.
            const int block = (y / 8) * 97 + (x / 8) * 31 + seed;
            row[3 * x] = uint8_t(40 + (block * 37 + x) % 180);
            row[3 * x + 1] = uint8_t(30 + (block * 53 + y) % 190);
            row[3 * x + 2] = uint8_t(20 + (block * 71 + x + y) % 200);
        }
    }
    return picture;
}

std::string DesktopFixture::writePicture(const std::string& name, const CompactBitmap& picture) {
    const fs::path path = work / name;
    const Data data = picture.TIFFRepresentationUsingCompression(1, 0);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return path.string();
}

void DesktopFixture::step(const std::string& name) {
    currentStep = name;
    // The old trace goes before the new one is made: googletest keeps traces as a stack, and a
    // plain assignment would build the new one first and then take the wrong one off.
    trace_.reset();
    trace_ = std::make_unique<testing::ScopedTrace>(__FILE__, __LINE__, "step: " + name);
}

bool DesktopFixture::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return condition();
}

Screenshot DesktopFixture::windowShot(unsigned long window) {
    const XSession::Frame f = x.frame(window);
    // Cut from a picture of the whole screen, so anything lying over the window is in it as well.
    return x.screenshot().crop(f.x, f.y, f.width, f.height);
}

std::optional<Location> DesktopFixture::waitForPicture(const Screenshot& picture, std::chrono::milliseconds timeout) {
    std::optional<Location> found;
    // The assignment within the condition keeps the place found by the last search for the return
    // below.
    waitUntil([&] { return bool(found = findExactly(x.screenshot(), picture)); }, timeout);
    if (!found) {
        // The number grows with each failure, so several within one test keep separate files.
        picture.writePPM(output / ("expected-" + std::to_string(++evidence_) + ".ppm"));
        ADD_FAILURE() << "the screen never showed the expected picture (kept as expected-" << evidence_ << ".ppm)";
    }
    return found;
}

void DesktopFixture::keepEvidence() {
    x.screenshot().writePPM(output / "failure-screen.ppm");
    std::ofstream(output / "failed-step.txt") << currentStep << "\n";
    std::cerr << "e2e: failed at step \"" << currentStep << "\"; screen and logs in " << output << "\n";
}
