// The program started as an unlucky user starts it: on a picture gs never finishes and on
// names that are not UTF-8 or hold a newline.
#include "DesktopFixture.h"

#include <fstream>

#include "engine/CompactBitmap.h"

namespace {

namespace fs = std::filesystem;

// Draws grey blocks of 8 by 8 pixels: 24 bytes are 8 pixels, so the three channels of a pixel are
// equal. With seed 3 the pixel at x 16, y 8 gets (2 + 1) * 41 + 3 = 126.
std::shared_ptr<CompactBitmap> stripes(int width, int height, int seed) {
    auto picture = CompactBitmap::initWithPixelSize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture->bitmapData() + y * picture->bytesPerRow();
        for (int x = 0; x < 3 * width; ++x) row[x] = uint8_t((x / 24 + y / 8) * 41 + seed);
    }
    return picture;
}

// Whether a live process's command line names the text.
bool processNaming(const std::string& text) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        // Only entries made of digits alone are processes.
        if (entry.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(entry.path() / "cmdline", std::ios::binary);
        // The arguments are separated by null bytes, so the text has to lie within one argument. A
        // process that ends meanwhile reads as empty and does not match.
        const std::string commandLine((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::ifstream statFile(entry.path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // last one marks its end. In "12 (gs) Z 1" the state is two characters further on.
        const size_t state = stat.rfind(')');
        const bool zombie = state != std::string::npos && state + 2 < stat.size() && stat[state + 2] == 'Z';
        if (!zombie && commandLine.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST_F(DesktopFixture, OtherFilesOpenWhileGsDrawsAndAnyNameOpens) {
    const std::string endless = (work / "endless.eps").string();
    std::ofstream(endless) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 40\n{ } loop\n";
    // In Latin-1 the byte E9 is é, but followed by a plain t it is not valid UTF-8.
    const std::string latin1 = writePicture("latin1-\xE9t\xE9.tiff", *stripes(120, 90, 3));
    const std::string twoLines = writePicture("two\nlines.tiff", *stripes(120, 90, 7));

    step("clarivo endless.eps latin1-été.tiff shows the picture while gs still draws");
    launch({endless, latin1});
    const unsigned long window = x.waitForWindow("^latin1-", std::chrono::seconds(20));
    ASSERT_NE(window, 0u) << "no window for the name that is not UTF-8";
    ASSERT_TRUE(x.moveWindow(window, 600, 450));
    ASSERT_TRUE(waitForPicture(preview({"--tool", "Brightness", "--size", "120x90"}, latin1)));
    // The program's process id is part of the name, so a gs started by another run is not taken
    // for this one.
    const std::string gsOfProgram = "/clarivo-gs-" + std::to_string(program.pid()) + "-";
    EXPECT_TRUE(processNaming(gsOfProgram)) << "gs is not drawing endless.eps";

    step("a second start hands a name with a newline over");
    Process second;
    // The same environment gives it the same runtime folder, through which it finds the running
    // program. It must then end by itself with status 0.
    ASSERT_TRUE(second.start({CLARIVO_APP, twoLines}, programEnvironment(), output / "second.log"));
    ASSERT_TRUE(second.waitForExit(std::chrono::seconds(30))) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), 0);
    ASSERT_NE(x.waitForWindow("^two", std::chrono::seconds(20)), 0u) << "the name with a newline did not open";

    step("Ctrl+Q quits at once and takes gs with it");
    ASSERT_TRUE(x.key(window, "ctrl+q"));
    ASSERT_TRUE(program.waitForExit(std::chrono::seconds(30))) << "the program did not quit";
    EXPECT_EQ(program.exitStatus(), 0);
    // gs may take a moment to go after the program has ended, so this waits instead of looking
    // once.
    EXPECT_TRUE(waitUntil([&] { return !processNaming(gsOfProgram); })) << "gs outlived the program";
}
