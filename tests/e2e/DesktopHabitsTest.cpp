/*
 * Drives the desktop program with key presses, wheel clicks and drags under a window manager and
 * checks what a user would see. Expected pictures come from the command-line preview and are
 * searched for pixel by pixel on the screen. The test is one long session: the place where the
 * picture is first found gives the mouse positions for the later zoom and drops, and the files
 * opened on the way are what the recent list must hold after the restart.
 */
#include "DesktopFixture.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/CompactBitmap.h"

namespace {

// The desktop program under a window manager, as a Linux desktop user meets it.
class DesktopHabits : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here; otherwise the window manager would be started on a session that may
        // not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string why;
        if (!x.startWindowManager(output, why)) GTEST_SKIP() << "no window manager can start here: " << why;
    }

    // The picture through the Brightness tool at its defaults, without divider and labels.
    std::vector<std::string> plain(const std::string& size, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{"--tool", "Brightness", "--size", size, "--no-divider", "--no-labels"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // Runs the steps in order and stops at the first that fails, so no later step acts on a state
    // that was not reached. The pause after each step gives the programs on the screen time to
    // take in the event before the next one.
    bool xdotoolSteps(const std::vector<std::vector<std::string>>& steps) {
        for (const auto& arguments : steps) {
            if (!x.xdotool(arguments)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        return true;
    }

    // Drags the files from another program onto the point, as from a file manager; what the
    // drop target answered ("copy", "refused").
    std::string dropFiles(const std::vector<std::string>& files, int toX, int toY) {
        // Being local, the drag source is ended by its destructor on every return below, also when
        // a step fails halfway.
        Process source;
        std::vector<std::string> argv{CLARIVO_DRAG_SOURCE};
        argv.insert(argv.end(), files.begin(), files.end());
        const auto answer = output / "drag-source.out";
        std::filesystem::remove(answer);
        if (!source.start(argv, programEnvironment(), output / "drag-source.log", answer)) return "no drag source";
        const unsigned long window = x.waitForWindow("^Drag Source$", std::chrono::seconds(20));
        if (!window) return "no drag source window";
        const XSession::Frame f = x.frame(window);
        // The button must go down on the drag source's own window, so the drag starts at its
        // middle.
        const int fromX = f.x + f.width / 2, fromY = f.y + f.height / 2;
        std::vector<std::vector<std::string>> steps{{"mousemove", "--sync", std::to_string(fromX), std::to_string(fromY)},
                                                    {"mousedown", "1"}};
        // Twelve small moves instead of one jump let both programs see a drag in progress. From x
        // 100 to 220 they stop at 110, 120 and so on; multiplying before dividing makes the
        // twelfth land exactly on the target.
        for (int step = 1; step <= 12; ++step)
            steps.push_back({"mousemove", "--sync", std::to_string(fromX + (toX - fromX) * step / 12),
                             std::to_string(fromY + (toY - fromY) * step / 12)});
        steps.push_back({"mousemove", "--sync", std::to_string(toX + 1), std::to_string(toY)});
        steps.push_back({"mouseup", "1"});
        if (!xdotoolSteps(steps)) return "xdotool failed";
        // The answer is read only after the source has ended, when its output file is complete.
        if (!source.waitForExit(std::chrono::seconds(20))) return "the drag did not end";
        std::ifstream in(answer);
        std::string said;
        std::getline(in, said);
        return said;
    }
};

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

TEST_F(DesktopHabits, ZoomKeysWheelFitFullScreenDropsAndOpenRecent) {
    const std::string a = writePicture("a.tiff", *pattern(320, 240, 1));
    const std::string b = writePicture("b.tiff", *pattern(200, 150, 2));
    const std::string notes = (work / "notes.txt").string();
    std::ofstream(notes) << "not a picture\n";

    step("the first document window opens beside the inspector, on the screen");
    const Windows opened = launchOn(a);
    ASSERT_TRUE(opened.document && opened.inspector);
    const unsigned long window = opened.document, inspector = opened.inspector;
    const XSession::Frame panel = x.frame(inspector), document = x.frame(window);
    EXPECT_GE(document.x, panel.x + panel.width) << "the window opened under the inspector";
    EXPECT_LE(document.x + document.width, 1280);
    EXPECT_LE(document.y + document.height, 1024);

    step("Tab hides divider and labels: the window shows the picture as it is");
    ASSERT_TRUE(x.key(window, "Tab"));
    const Screenshot whole = preview(plain("320x240"), a);
    const auto at = waitForPicture(whole);
    ASSERT_TRUE(at);
    // Taken only after the picture was found, so the shot cannot show the window before Tab took
    // effect; the zoom step compares against it.
    const Screenshot atOne = windowShot(window);

    step("Ctrl++ zooms in and Ctrl+- returns to the same pixels");
    ASSERT_TRUE(x.key(window, "ctrl+plus"));
    ASSERT_TRUE(waitUntil([&] { return windowShot(window) != atOne; })) << "Ctrl++ changed nothing";
    ASSERT_TRUE(x.key(window, "ctrl+minus"));
    ASSERT_TRUE(waitUntil([&] { return windowShot(window) == atOne; })) << "Ctrl+- did not return";

    step("Ctrl+wheel over the lower-right corner keeps that corner's pixel under the mouse");
    const int mouseX = at->x + 313, mouseY = at->y + 233;  // picture pixel (313, 233) of 320 × 240
    ASSERT_TRUE(xdotoolSteps({{"mousemove", "--sync", std::to_string(mouseX), std::to_string(mouseY)},
                              {"keydown", "ctrl"}, {"click", "4"}, {"keyup", "ctrl"}}));
    // At 200 % the pixel's corner at (313, 7) up from the picture's lower-left corner is 626, 14:
    // under the mouse, 313 right of and 7 above the lower-left corner of the visible part.
    const auto zoomed = waitForPicture(preview(plain("320x240", {"--zoom", "2", "--origin", "313,7"}), a));
    ASSERT_TRUE(zoomed);
    // The corner is the same as before zooming: the content scrolls inside the visible part, which
    // itself neither moves nor changes size.
    EXPECT_EQ(zoomed->x, at->x);
    EXPECT_EQ(zoomed->y, at->y);

    step("Ctrl+0 fits: the whole picture shows");
    ASSERT_TRUE(x.key(window, "ctrl+0"));
    ASSERT_TRUE(waitForPicture(whole));

    step("F11 covers the screen and Escape restores the window");
    const XSession::Frame before = x.frame(window);
    ASSERT_TRUE(x.key(window, "F11"));
    ASSERT_TRUE(waitUntil([&] {
        const XSession::Frame f = x.frame(window);
        return f.width == 1280 && f.height == 1024;
    })) << "not full screen";
    ASSERT_TRUE(x.key(window, "Escape"));
    ASSERT_TRUE(waitUntil([&] {
        const XSession::Frame f = x.frame(window);
        return f.x == before.x && f.y == before.y && f.width == before.width && f.height == before.height;
    })) << "the window did not come back as it was";
    ASSERT_TRUE(waitForPicture(whole));

    step("a text file dragged onto the picture is refused");
    const int dropX = at->x + 160, dropY = at->y + 120;
    EXPECT_EQ(dropFiles({notes}, dropX, dropY), "refused");
    // A window that must not appear gives nothing to wait for, so it gets half a second to show up
    // before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(x.hasWindow("^notes"));

    step("a picture dropped onto the picture opens as a document");
    EXPECT_EQ(dropFiles({b}, dropX, dropY), "copy");
    ASSERT_NE(x.waitForWindow("^b\\.tiff", std::chrono::seconds(20)), 0u) << "the dropped picture did not open";

    step("the desktop's recent files have the pictures");
    const std::string xbel = fileText(work / ".local" / "share" / "recently-used.xbel");
    EXPECT_NE(xbel.find("file://" + a), std::string::npos);
    EXPECT_NE(xbel.find("file://" + b), std::string::npos);

    step("after a restart File › Open Recent reopens the newest file");
    ASSERT_TRUE(x.key(inspector, "ctrl+q"));
    ASSERT_TRUE(program.waitForExit(std::chrono::seconds(30))) << "the program did not quit";
    launch({});
    const unsigned long again = x.waitForWindow("^Tools$", std::chrono::seconds(30));
    ASSERT_NE(again, 0u) << "no tool inspector after the restart";
    ASSERT_TRUE(x.key(again, "alt+f"));
    // These menu keys work blindly: they rely on the place of Open Recent in the File menu and on
    // the newest file, b.tiff, which was dropped last, being first in its list.
    ASSERT_TRUE(xdotoolSteps({{"key", "Down"}, {"key", "Right"}, {"key", "Return"}}));
    ASSERT_NE(x.waitForWindow("^b\\.tiff", std::chrono::seconds(20)), 0u) << "Open Recent did not reopen b.tiff";
}
