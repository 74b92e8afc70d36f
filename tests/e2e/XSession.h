#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Process.h"
#include "Screenshot.h"

// A private X server (Xvfb) for one test and the outside tools that drive programs on it:
// xdotool for keys, mouse and window lookup, xclip for the clipboard, import for screenshots.
class XSession {
public:
    ~XSession() {
        windowManager_.kill();
        server_.kill();
    }

    // Starts Xvfb on the first free display from :40 up; on failure `why` says what happened.
    bool start(const std::filesystem::path& folder, std::string& why);
    // Starts openbox on the display and waits until it manages windows.
    bool startWindowManager(const std::filesystem::path& folder, std::string& why);
    const std::string& display() const { return display_; }
    // The display, for a program to be run on it.
    Process::Environment environment() const { return {{"DISPLAY", display_}}; }

    // Runs xdotool with the arguments; its standard output, or nothing when it failed.
    std::optional<std::string> xdotool(const std::vector<std::string>& arguments) const;
    // The first window whose title matches the regular expression (xdotool's --name rule),
    // waiting up to the timeout for it to be mapped; 0 when none came.
    unsigned long waitForWindow(const std::string& title, std::chrono::milliseconds timeout) const;
    // Whether a window with a matching title is mapped now.
    bool hasWindow(const std::string& title) const;
    // Focuses the window and sends key sequences to it (xdotool's names: "ctrl+s", "Tab").
    bool key(unsigned long window, const std::string& keys) const;
    // A press at (x, y), moves in steps to (x2, y2), and the release; root coordinates.
    bool drag(int x, int y, int x2, int y2) const;
    bool click(int x, int y) const;
    // The window's title now.
    std::string title(unsigned long window) const;
    // Where the window is on the screen, its outer frame; empty when it is gone.
    struct Frame {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Frame frame(unsigned long window) const;
    bool moveWindow(unsigned long window, int x, int y) const;
    // The managed windows from the bottom of the stack to the top (the window manager's list).
    std::vector<unsigned long> stackingOrder() const;
    // The window the window manager made active; 0 when none is.
    unsigned long activeWindow() const;

    Screenshot screenshot() const;
    // Reads the clipboard as the MIME type; nothing when no owner offers it.
    std::optional<std::string> clipboard(const std::string& type) const;

private:
    // An X property of the root window as xprop prints it; empty when it is not set.
    std::string rootProperty(const std::string& name) const;

    Process server_;
    Process windowManager_;
    std::string display_;
};
