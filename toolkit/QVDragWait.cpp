/*
 * Separates a click from a drag; each press yields at most one answer, after which the wait is
 * over.
 */
#include "toolkit/QVDragWait.h"

#include <cmath>

void QVDragWait::press(const Event& mouseDown) {
    waiting_ = true;
    left_ = mouseDown.type == Event::LeftMouseDown;
    start_ = mouseDown.locationInWindow;
}

std::optional<bool> QVDragWait::next(const Event& event) {
    if (!waiting_) return std::nullopt;
    // Tested before the distance, so a release far from the press still counts as a click.
    if (event.type == (left_ ? Event::LeftMouseUp : Event::RightMouseUp)) {
        waiting_ = false;
        return false;
    }
    if (event.type != (left_ ? Event::LeftMouseDragged : Event::RightMouseDragged)) return std::nullopt;
    const Point p = event.locationInWindow;
    // Moving by (2, 2) keeps waiting, (3, 0) ends it.
    if (std::fabs(p.x - start_.x) < 3 && std::fabs(p.y - start_.y) < 3) return std::nullopt;
    waiting_ = false;
    return true;
}
