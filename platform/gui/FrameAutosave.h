#pragma once

#include <string>

class QWidget;

// Saves a top-level window's frame in the user defaults under "NSWindow Frame NAME" and puts
// it back the next time a window of that name appears, as the old platform's frame autosave
// did. The frame is kept as "x y width height" of the window's outer geometry and written
// into the defaults whenever the window moves or resizes, and when it closes.
class FrameAutosave {
public:
    // Gives the window the name and restores the frame stored under it, if any. False, and
    // nothing changes, when another live window already uses the name or the name is empty.
    static bool setFrameAutosaveName(QWidget* window, const std::string& name);
    // The window's name; empty when it has none.
    static std::string frameAutosaveName(const QWidget* window);
    // The window saves its frame no more; the stored frame stays.
    static void removeFrameAutosaveName(QWidget* window);

    static std::string defaultsKey(const std::string& name) { return "NSWindow Frame " + name; }
};
