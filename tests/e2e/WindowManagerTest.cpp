#include "DesktopFixture.h"

#include <algorithm>

#include "engine/CompactBitmap.h"

namespace {

// The program under a window manager, which activates windows on a click and keeps the stack.
class ManagedDesktop : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string why;
        ASSERT_TRUE(x.startWindowManager(output, why)) << why;
    }

    std::string stack() const {
        std::string text = " stack:";
        for (unsigned long w : x.stackingOrder()) text += " " + std::to_string(w);
        return text;
    }
    // Whether `upper` stands above `lower` in the window manager's stack.
    bool isAbove(unsigned long upper, unsigned long lower) const {
        const std::vector<unsigned long> stack = x.stackingOrder();
        const auto u = std::find(stack.begin(), stack.end(), upper), l = std::find(stack.begin(), stack.end(), lower);
        return u != stack.end() && l != stack.end() && u > l;
    }
};

}  // namespace

TEST_F(ManagedDesktop, TheFirstClickOnlyActivatesAndAPanelThatStopsFloatingGoesBehind) {
    const std::string a = writePicture("a.tiff", *pattern(160, 120, 1));
    const std::string b = writePicture("b.tiff", *pattern(160, 120, 2));

    step("two documents, b active");
    launch({a, b});
    const unsigned long windowA = x.waitForWindow("^a\\.tiff", std::chrono::seconds(30));
    const unsigned long windowB = x.waitForWindow("^b\\.tiff", std::chrono::seconds(30));
    const unsigned long inspector = x.waitForWindow("^Tools$", std::chrono::seconds(10));
    ASSERT_TRUE(windowA && windowB && inspector) << "a document window or the inspector did not come";
    ASSERT_TRUE(x.moveWindow(windowA, 600, 450));
    ASSERT_TRUE(x.moveWindow(windowB, 900, 100));
    ASSERT_TRUE(x.xdotool({"windowactivate", "--sync", std::to_string(windowB)}));
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == windowB; }));
    const auto at = waitForPicture(preview(tool("Brightness"), a));
    ASSERT_TRUE(at);

    step("a click into inactive a activates it and leaves the divider");
    // In the middle of the picture, 40 pixels right: a press there moves the divider to u = 40.
    const int clickX = at->x + 80 + 40, clickY = at->y + 60;
    ASSERT_TRUE(x.click(clickX, clickY));
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == windowA; })) << "the click did not activate a";
    // Tab comes after the click: once the divider and labels are gone and back, the screen
    // shows where the click left the divider.
    ASSERT_TRUE(x.key(windowA, "Tab"));
    ASSERT_TRUE(waitForPicture(preview(tool("Brightness", {"--no-divider", "--no-labels"}), a)));
    ASSERT_TRUE(x.key(windowA, "Tab"));
    ASSERT_TRUE(waitForPicture(preview(tool("Brightness"), a))) << "the first click moved the divider";

    step("the same click into the active window moves the divider");
    ASSERT_TRUE(x.click(clickX, clickY));
    ASSERT_TRUE(waitForPicture(preview(tool("Brightness", {"--divider", "1,0,40"}), a)));

    step("a right click on the floating inspector sends it behind the documents");
    const XSession::Frame panel = x.frame(inspector);
    ASSERT_TRUE(x.moveWindow(windowB, panel.x + 20, panel.y + 20));  // under the panel, in part
    ASSERT_TRUE(x.xdotool({"windowactivate", "--sync", std::to_string(windowB)}));
    ASSERT_TRUE(waitUntil([&] { return isAbove(inspector, windowB); }))
        << "the floating inspector is not on top" << stack();
    ASSERT_TRUE(x.xdotool({"mousemove", "--sync", std::to_string(panel.x + 8), std::to_string(panel.y + 8), "click", "3"}));
    // Changing whether it floats gives the panel a new X window.
    const auto panelNow = [&] { return x.waitForWindow("^Tools$", std::chrono::seconds(5)); };
    ASSERT_TRUE(waitUntil([&] { return isAbove(windowB, panelNow()) && isAbove(windowA, panelNow()); }))
        << "the inspector stayed in front" << stack();
}
