#pragma once

#include <string>

#include "platform/gui/Panel.h"

// A panel the user switches between floating (above the other windows) and normal with the
// right mouse button. The choice is kept in the user defaults as a boolean under the panel's
// frame-autosave name, and read back when the panel gets that name.
class FloatSwitchPanel : public Panel {
public:
    explicit FloatSwitchPanel(QWidget* parent = nullptr);

    // Floating as stored under the name (not floating when nothing is), then the frame
    // autosave of the window under it; false when the name cannot be used.
    bool setFrameAutosaveName(const std::string& name);
    // Stores the floating state under the frame-autosave name, when there is one.
    void saveLocation();

protected:
    // A right press toggles floating and stores it; a panel that stops floating goes behind
    // the other windows.
    bool panelMousePress(QMouseEvent* event) override;
};
