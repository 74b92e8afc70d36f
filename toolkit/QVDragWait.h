#pragma once

#include <optional>

#include "platform/view/Event.h"

// Tells, for a drag source, whether the mouse is dragged before it is released: after a press,
// the drags of the same button are watched until one lies 3 units or more from the press
// horizontally or vertically (a drag) or the button is released (a click).
class QVDragWait {
public:
    // Starts waiting: a left press watches the left button, any other press the right one.
    void press(const Event& mouseDown);
    // Feeds the next event: true when it ends the wait by movement, false when it is the
    // release; nothing while the wait goes on, for other events, and when not waiting.
    std::optional<bool> next(const Event& event);

    bool isWaiting() const { return waiting_; }

private:
    bool waiting_ = false;
    bool left_ = true;
    Point start_;
};
