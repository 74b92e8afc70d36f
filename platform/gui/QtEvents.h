#pragma once

#include <Qt>

#include "platform/view/Event.h"

class QKeyEvent;

// Qt's input as the core's events.
uint32_t eventModifierFlags(Qt::KeyboardModifiers modifiers);
// A key press: its text, modifiers and the keyboard's code.
Event keyDownEvent(const QKeyEvent& event);
