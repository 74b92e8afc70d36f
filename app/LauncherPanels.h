#pragma once

#include <string>

// The start-up panel, shown while the program starts and closed a few seconds after, and the
// information panel of Help › Info. The application calls these at those moments; this base
// shows nothing (for tests), StartupPanels shows the program's own.
class LauncherPanels {
public:
    virtual ~LauncherPanels() = default;

    // Shows the start-up panel, before the first document window.
    virtual void showLauncher() {}
    // Start-up is complete: the panel says so and closes itself 3.0 seconds later.
    virtual void delayedCloseLauncher() {}
    // Shows the information panel with the version and date line.
    virtual void showInfoPanel(const std::string& dateString) { (void)dateString; }
};
