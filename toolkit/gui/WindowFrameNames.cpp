/*
 * Joins two services: Occupancy hands out and takes back the numbered names, and FrameAutosave
 * ties them to windows.
 */
#include "toolkit/gui/WindowFrameNames.h"

#include "platform/gui/FrameAutosave.h"
#include "toolkit/Occupancy.h"

bool setFrameAutosaveNameRoot(QWidget* window, const std::string& root) {
    return FrameAutosave::setFrameAutosaveName(window, Occupancy::takeFrameName(root));
}

void unsetFrameAutosave(QWidget* window) {
    // The name is read from the window, so it must still be set here.
    Occupancy::freeFrameName(FrameAutosave::frameAutosaveName(window));
}
