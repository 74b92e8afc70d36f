#pragma once

#include <string>

class QWidget;

// Frame-saving names for windows of one kind: the first window under a root gets "root.0",
// the next "root.1", and a number given back is reused by the next window of that kind.

// Gives the window the name of the root and its next free number; the frame autosave's answer.
bool setFrameAutosaveNameRoot(QWidget* window, const std::string& root);
// Gives the window's number back to its root (when the window closes).
void unsetFrameAutosave(QWidget* window);
