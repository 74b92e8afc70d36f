#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Geometry.h"

// One mouse or key event as a view receives it. The type codes and modifier masks keep the
// old platform's values, so event masks built from them (1 << type) mean what they meant.
struct Event {
    enum Type {
        LeftMouseDown = 1,
        LeftMouseUp = 2,
        RightMouseDown = 3,
        RightMouseUp = 4,
        MouseMoved = 5,
        LeftMouseDragged = 6,
        RightMouseDragged = 7,
        KeyDown = 10,
        KeyUp = 11,
    };
    enum ModifierFlags : uint32_t {
        AlphaShiftKeyMask = 1u << 16,
        ShiftKeyMask = 1u << 17,
        ControlKeyMask = 1u << 18,
        AlternateKeyMask = 1u << 19,
        CommandKeyMask = 1u << 20,
    };

    Type type = LeftMouseDown;
    // In the coordinates the view's frame is given in (its window's), y up.
    Point locationInWindow;
    uint32_t modifierFlags = 0;
    int clickCount = 0;       // mouse events
    std::string characters;   // key events: the text the key produced, UTF-8
    uint32_t keyCode = 0;     // key events: the keyboard's code for the key
};
