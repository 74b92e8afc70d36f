/*
 * Plays whole sessions with the desktop program: opening, tools, typing, commit, save, clipboard,
 * a second start, the closing prompts and a save that fails. The screen is compared with the
 * command-line preview, saved files with what the command-line tool writes, and the edited state
 * is read from the star in the window title. In the long test each step starts from the state the
 * one before left, such as the moved divider, the committed pixels or the focused button, so steps
 * cannot be reordered freely.
 */
#include "DesktopFixture.h"
#include "ScreenPictures.h"

#include <fstream>
#include <algorithm>
#include <thread>
#include <sstream>

#include "engine/CompactBitmap.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The pixels of a picture file; empty when it does not read.
Screenshot pixelsOf(const std::string& path) {
    const auto picture = CompactBitmap::initWithContentsOfFile(path);
    return picture ? Screenshot::fromBitmap(*picture) : Screenshot{};
}

class Desktop : public DesktopFixture {
protected:
    // How many buttons the alert has: Tab moves the focus from button to button, and the alert
    // looks as it did when it is back on the first.
    int buttonsOf(unsigned long alert) {
        // Compares the alert after each Tab with its first look. With three buttons the shots
        // after Tab 1 and 2 differ for the full 700 ms and the one after Tab 3 matches, giving 3.
        // No match within six tabs gives -1. On success the focus is back where it began, which
        // callers may rely on.
        const Screenshot first = windowShot(alert);
        for (int tabs = 1; tabs <= 6; ++tabs) {
            if (!x.key(alert, "Tab")) return -1;
            if (waitUntil([&] { return windowShot(alert) == first; }, std::chrono::milliseconds(700))) return tabs;
        }
        return -1;
    }
};

}  // namespace

TEST_F(Desktop, APictureFromOpeningToQuitting) {
    const std::string a = writePicture("a.tiff", *pattern(160, 120, 1));
    const std::string b = writePicture("b.tiff", *pattern(160, 120, 2));
    // Kept from before the program runs, to show in the last step that Don't Save left the file
    // alone byte for byte.
    const std::string bBefore = fileBytes(b);

    step("clarivo a.tiff opens a window titled by the file");
    const Windows opened = launchOn(a);
    ASSERT_TRUE(opened.document && opened.inspector);
    const unsigned long window = opened.document, inspector = opened.inspector;
    // Without a window manager windows open where they like; keep the picture off the panel.
    ASSERT_TRUE(x.moveWindow(window, 600, 450));

    step("the picture area equals the preview of the Brightness tool");
    ASSERT_TRUE(waitForPicture(preview(tool("Brightness"), a)));
    const auto at = waitForPicture(preview(tool("Brightness"), a));
    ASSERT_TRUE(at);

    step("Tab hides divider and labels");
    ASSERT_TRUE(x.key(window, "Tab"));
    ASSERT_TRUE(waitForPicture(preview(tool("Brightness", {"--no-divider", "--no-labels"}), a)));

    step("Tab again shows them");
    ASSERT_TRUE(x.key(window, "Tab"));
    ASSERT_TRUE(waitForPicture(preview(tool("Brightness"), a)));

    step("a drag from the middle moves the divider to the release point");
    // In the window's centre coordinates the release 20 pixels right of the middle is u = 20.
    ASSERT_TRUE(x.drag(at->x + 80, at->y + 60, at->x + 100, at->y + 60));
    const std::vector<std::string> moved{"--divider", "1,0,20"};
    ASSERT_TRUE(waitForPicture(preview(tool("Brightness", moved), a)));

    step("Ctrl+2 ... Ctrl+7 and Ctrl+1 switch tools");
    const char* const tools[] = {"Brightness", "Levels", "Balance", "Saturation", "Tone", "Sharpness", "NoiseReduction"};
    // boxes[i] holds the inspector as it looks for tools[i]. Brightness is there from the start
    // and the loop adds the others in order, so the Saturation step can use boxes[3].
    std::vector<Screenshot> boxes{windowShot(inspector)};
    for (int t = 1; t <= 7; ++t) {
        const int index = t % 7;  // Ctrl+2 … Ctrl+7, then Ctrl+1
        SCOPED_TRACE(tools[index]);
        ASSERT_TRUE(x.key(window, "ctrl+" + std::to_string(index + 1)));
        if (index == 0) {
            ASSERT_TRUE(waitUntil([&] { return windowShot(inspector) == boxes[0]; })) << "Ctrl+1 does not bring Brightness back";
        } else {
            ASSERT_TRUE(waitUntil([&] {
                const Screenshot now = windowShot(inspector);
                // Compared with each look seen so far and not just the last one, so two tools
                // showing the same box would fail here.
                return std::none_of(boxes.begin(), boxes.end(), [&](const Screenshot& seen) { return seen == now; });
            })) << "the inspector did not change";
            boxes.push_back(windowShot(inspector));
        }
        ASSERT_TRUE(waitForPicture(preview(tool(tools[index], moved), a)));
    }

    step("a typed Saturation changes the adjusted side live");
    ASSERT_TRUE(x.key(window, "ctrl+4"));
    ASSERT_TRUE(waitUntil([&] { return windowShot(inspector) == boxes[3]; }));
    const XSession::Frame panel = x.frame(inspector);
    const auto field = whiteField(boxes[3]);
    ASSERT_TRUE(field) << "no text field in the Saturation box";
    // The field was found inside the shot of the inspector, so the window's position is added to
    // get the place on the screen.
    ASSERT_TRUE(x.click(panel.x + field->x, panel.y + field->y));
    // Selects the old number so that the typed one replaces it. These keys name no window and go
    // to whatever the click gave the focus.
    ASSERT_TRUE(x.xdotool({"key", "--clearmodifiers", "ctrl+a"}));
    ASSERT_TRUE(x.xdotool({"type", "60"}));
    ASSERT_TRUE(x.xdotool({"key", "Return"}));
    std::vector<std::string> saturated{"--set", "Saturation=60"};
    saturated.insert(saturated.end(), moved.begin(), moved.end());
    ASSERT_TRUE(waitForPicture(preview(tool("Saturation", saturated), a)));

    step("Ctrl+Return commits and marks the window edited");
    ASSERT_TRUE(x.key(window, "ctrl+Return"));
    ASSERT_TRUE(waitUntil([&] { return x.title(window).find('*') != std::string::npos; }))
        << "title without the edited mark: " << x.title(window);
    const std::string committed = (work / "committed.tiff").string();
    // The expected result is made while a.tiff still holds the original pixels; the Ctrl+S step
    // below overwrites it.
    cli({"apply", "--tool", "Saturation", "--set", "Saturation=60", "--type", "0", a, committed});
    // Commit ends with the tool back at its defaults.
    ASSERT_TRUE(waitForPicture(preview(tool("Saturation", moved), committed)));

    step("Ctrl+S writes the committed pixels in the type a plain Save chooses");
    ASSERT_TRUE(x.key(window, "ctrl+s"));
    // The file is read only after the edited mark has gone, which is the sign from outside that
    // the save is done.
    ASSERT_TRUE(waitUntil([&] { return x.title(window).find('*') == std::string::npos; }))
        << "still edited after Save: " << x.title(window);
    EXPECT_EQ(runTool({"tiffinfo", a}, {}).status, 0) << "tiffinfo cannot read the saved file";
    EXPECT_EQ(pixelsOf(a), pixelsOf(committed));

    step("Ctrl+C gives other programs a TIFF with the document's pixels");
    ASSERT_TRUE(x.key(window, "ctrl+c"));
    std::optional<std::string> tiff;
    ASSERT_TRUE(waitUntil([&] { return bool(tiff = x.clipboard("image/tiff")); })) << "no image/tiff on the clipboard";
    const std::string copied = (work / "copied.tiff").string();
    std::ofstream(copied, std::ios::binary) << *tiff;
    EXPECT_EQ(pixelsOf(copied), pixelsOf(committed));

    step("a second clarivo b.tiff hands the file over and ends");
    Process second;
    ASSERT_TRUE(second.start({CLARIVO_APP, b}, programEnvironment(), output / "second.log"));
    ASSERT_TRUE(second.waitForExit(std::chrono::seconds(30))) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), 0);
    const unsigned long other = x.waitForWindow("^b\\.tiff", std::chrono::seconds(30));
    ASSERT_NE(other, 0u) << "b.tiff did not open in the running program";
    ASSERT_TRUE(x.moveWindow(other, 900, 100));
    ASSERT_TRUE(program.running());

    step("Ctrl+W on an edited window asks with three buttons; Escape cancels");
    // Committing with the tool untouched is enough to mark b.tiff edited, and that is what makes
    // closing it ask.
    ASSERT_TRUE(x.key(other, "ctrl+Return"));
    ASSERT_TRUE(waitUntil([&] { return x.title(other).find('*') != std::string::npos; }));
    ASSERT_TRUE(x.key(other, "ctrl+w"));
    unsigned long prompt = x.waitForWindow("^Close$", std::chrono::seconds(10));
    ASSERT_NE(prompt, 0u) << "no prompt";
    EXPECT_EQ(buttonsOf(prompt), 3);
    ASSERT_TRUE(x.key(prompt, "Escape"));
    // The prompt of the next step has the same title, so this one must be gone first, or the wait
    // after Ctrl+Q would find it.
    ASSERT_TRUE(waitUntil([&] { return !x.hasWindow("^Close$"); })) << "Escape did not cancel";
    EXPECT_TRUE(x.hasWindow("^b\\.tiff"));

    step("Ctrl+Q with an edited window asks with two buttons; Don't Save quits with status 0");
    ASSERT_TRUE(x.key(other, "ctrl+q"));
    prompt = x.waitForWindow("^Close$", std::chrono::seconds(10));
    ASSERT_NE(prompt, 0u) << "no prompt";
    EXPECT_EQ(buttonsOf(prompt), 2);
    ASSERT_TRUE(x.key(prompt, "Escape"));
    // Gives the prompt half a second in which it could close, since a check right after the key
    // might come too early to notice.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(x.hasWindow("^Close$")) << "Escape cancelled a prompt that cannot be cancelled";
    // Counting the buttons ended with the focus back on the first one, so a single Tab is enough.
    ASSERT_TRUE(x.key(prompt, "Tab"));  // from Save to Don't Save
    ASSERT_TRUE(x.key(prompt, "space"));
    ASSERT_TRUE(program.waitForExit(std::chrono::seconds(30))) << "the program did not quit";
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(fileBytes(b), bBefore) << "Don't Save changed the file";
}

TEST_F(Desktop, ASaveBeyondTheFileSizeLimitFailsAndTheProgramGoesOn) {
    // 360 KB uncompressed, which a plain Save writes again; the limit lets the log be written.
    const std::string a = writePicture("a.tiff", *pattern(400, 300, 3));
    const std::string before = fileBytes(a);

    step("clarivo runs under a file-size limit smaller than the picture");
    // The samples alone take 400 × 300 × 3 = 360000 bytes, above the limit of 200000. prlimit sets
    // the limit and then replaces itself with the program, so the pid held here is the program's
    // own.
    ASSERT_TRUE(program.start({"prlimit", "--fsize=200000", CLARIVO_APP, a}, programEnvironment(), output / "clarivo.log"));
    const unsigned long window = x.waitForWindow("^a\\.tiff", std::chrono::seconds(30));
    ASSERT_NE(window, 0u) << "no window titled a.tiff";

    step("Ctrl+S of the committed picture fails and leaves the window edited");
    ASSERT_TRUE(x.key(window, "ctrl+Return"));
    ASSERT_TRUE(waitUntil([&] { return x.title(window).find('*') != std::string::npos; }));
    ASSERT_TRUE(x.key(window, "ctrl+s"));
    // The text is the system's message for a write beyond the limit; waiting for it makes sure the
    // save was tried before the checks below.
    ASSERT_TRUE(waitUntil([&] { return fileBytes((output / "clarivo.log").string()).find("File too large") != std::string::npos; }))
        << "no reason in the log";
    // Crossing the limit also raises SIGXFSZ, which ends a process that neither handles nor
    // ignores it, so being alive is a result of its own.
    ASSERT_TRUE(program.running()) << "the program ended";
    EXPECT_NE(x.title(window).find('*'), std::string::npos) << "the window is no longer edited";
    EXPECT_EQ(fileBytes(a), before) << "the file changed";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work))
        if (entry.path().filename() != ".local") names.push_back(entry.path().filename());  // the data home
    // The list must be exactly this one entry, so both a missing picture and a leftover beside it
    // fail.
    EXPECT_EQ(names, std::vector<std::string>{"a.tiff"}) << "a temporary file stays";
}
