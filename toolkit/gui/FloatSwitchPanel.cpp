/*
 * Keeps the floating flag and the window's frame under one autosave name, with the right mouse
 * button as the switch.
 */
#include "toolkit/gui/FloatSwitchPanel.h"

#include <QMouseEvent>

#include "platform/foundation/UserDefaults.h"
#include "platform/gui/FrameAutosave.h"

FloatSwitchPanel::FloatSwitchPanel(QWidget* parent) : Panel(parent) {}

bool FloatSwitchPanel::setFrameAutosaveName(const std::string& name) {
    // An empty name leaves the floating state as it is.
    if (!name.empty()) setFloatingPanel(UserDefaults::standardUserDefaults().boolForKey(name));
    return FrameAutosave::setFrameAutosaveName(this, name);
}

void FloatSwitchPanel::saveLocation() {
    const std::string name = FrameAutosave::frameAutosaveName(this);
    // Without a name there is no key to store under.
    if (name.empty()) return;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(isFloatingPanel(), name);
    defaults.synchronize();  // a rare change, kept even if the program does not end well
}

bool FloatSwitchPanel::panelMousePress(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return false;
    setFloatingPanel(!isFloatingPanel());
    saveLocation();
    // The state has already been switched here, so this lowers a panel that has just stopped
    // floating.
    if (!isFloatingPanel()) lower();
    return true;
}
