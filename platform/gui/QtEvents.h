#pragma once

#include <Qt>

#include "platform/view/Event.h"

class QKeyEvent;
class QMouseEvent;
struct Rect;

// Qt's input as the core's events.
uint32_t eventModifierFlags(Qt::KeyboardModifiers modifiers);
// A key press: its text, modifiers and the keyboard's code.
Event keyDownEvent(const QKeyEvent& event);
// A mouse event of a widget that shows the area (core coordinates, y up) over its whole
// height: the widget's top edge is the area's top.
Event mouseEvent(const QMouseEvent& event, Event::Type type, int clickCount, const Rect& area);
