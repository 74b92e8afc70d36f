#pragma once

#include "platform/view/Event.h"

// A mouse event at a point of the window.
inline Event mouse(Event::Type type, float x, float y) {
    Event e;
    e.type = type;
    e.locationInWindow = {x, y};
    return e;
}
