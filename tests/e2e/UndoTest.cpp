/*
 * Drives undo and redo in the running program and compares its window with reference pictures. The
 * command line tool repeats every commit on a file, so entry i of the list is the document
 * expected after i commits, and each wait looks for the preview of such a file. The asterisk in
 * the title is checked along with the pictures. The steps share one window and its undo history,
 * so their order matters.
 */
#include "DesktopFixture.h"
#include "ScreenPictures.h"

#include <string>
#include <vector>

namespace {

class UndoDesktop : public DesktopFixture {
protected:
    // What the window shows of `in` with the Saturation tool at its defaults.
    Screenshot saturationPreview(const std::string& in) { return preview({"--tool", "Saturation", "--size", "160x120"}, in); }
    // An asterisk anywhere in the title counts as the mark, so a file name containing one would
    // read as edited.
    bool edited(unsigned long window) { return x.title(window).find('*') != std::string::npos; }
};

}  // namespace

TEST_F(UndoDesktop, TwoCommitsUndoneAndOneRedoneWithTheEditedMark) {
    const std::string a = writePicture("a.tiff", *pattern(160, 120, 3));

    step("clarivo a.tiff opens, Ctrl+4 shows Saturation");
    const Windows opened = launchOn(a);
    ASSERT_TRUE(opened.document && opened.inspector);
    const unsigned long window = opened.document, inspector = opened.inspector;
    ASSERT_TRUE(x.moveWindow(window, 600, 450));
    ASSERT_TRUE(x.key(window, "ctrl+4"));
    ASSERT_TRUE(waitForPicture(saturationPreview(a)));
    // Frame and field position are read once and added up for each click below, so the inspector
    // has to stay where it is between the commits.
    const XSession::Frame panel = x.frame(inspector);
    const auto field = whiteField(x.screenshot().crop(panel.x, panel.y, panel.width, panel.height));
    ASSERT_TRUE(field) << "no text field in the Saturation box";

    const char* const settings[] = {"60", "15"};
    // Index 0 is the file as opened, 1 has Saturation 60, and 2 has 15 applied on top of that.
    std::vector<std::string> pictures{a};
    for (const char* setting : settings) {
        step(std::string("Saturation ") + setting + " committed with Ctrl+Return");
        ASSERT_TRUE(x.click(panel.x + field->x, panel.y + field->y));
        // Selects the old value, so that the typed one replaces it instead of being added to it.
        ASSERT_TRUE(x.xdotool({"key", "--clearmodifiers", "ctrl+a"}));
        ASSERT_TRUE(x.xdotool({"type", setting}));
        ASSERT_TRUE(x.xdotool({"key", "Return"}));
        ASSERT_TRUE(x.key(window, "ctrl+Return"));
        const std::string committed = (work / ("committed" + std::to_string(pictures.size()) + ".tiff")).string();
        // The input is the previous result, not the opened file, since commits build on each
        // other: 15 is applied to committed1.tiff and gives committed2.tiff.
        cli({"apply", "--tool", "Saturation", "--set", std::string("Saturation=") + setting, "--type", "0",
             pictures.back(), committed});
        pictures.push_back(committed);
        ASSERT_TRUE(waitForPicture(saturationPreview(committed)));
        EXPECT_TRUE(edited(window)) << x.title(window);
    }

    step("Ctrl+Z once shows the first commit, still edited");
    ASSERT_TRUE(x.key(window, "ctrl+z"));
    ASSERT_TRUE(waitForPicture(saturationPreview(pictures[1])));
    EXPECT_TRUE(edited(window)) << x.title(window);

    step("Ctrl+Z again shows the file as opened, and the edited mark goes");
    ASSERT_TRUE(x.key(window, "ctrl+z"));
    ASSERT_TRUE(waitForPicture(saturationPreview(a)));
    ASSERT_TRUE(waitUntil([&] { return !edited(window); })) << x.title(window);

    step("Ctrl+Shift+Z shows the first commit again, edited");
    ASSERT_TRUE(x.key(window, "ctrl+shift+z"));
    ASSERT_TRUE(waitForPicture(saturationPreview(pictures[1])));
    ASSERT_TRUE(waitUntil([&] { return edited(window); })) << x.title(window);

    step("Ctrl+Z back to the file, then Ctrl+Q quits without asking");
    ASSERT_TRUE(x.key(window, "ctrl+z"));
    ASSERT_TRUE(waitUntil([&] { return !edited(window); })) << x.title(window);
    ASSERT_TRUE(x.key(window, "ctrl+q"));
    ASSERT_TRUE(program.waitForExit(std::chrono::seconds(30))) << "the program asked or did not quit";
    EXPECT_EQ(program.exitStatus(), 0);
}
