/*
 * Maps a value range onto a frame and back, draws the selection with its two handles, and turns
 * mouse positions into new values. Drawing stores the frame that tracking later reads positions
 * against, so the cell must be drawn before it is tracked. Setters and tracking keep min at or
 * below max by moving the other value along, and both end in valueChanged(), which copies the
 * current value into the base cell.
 */
#include "toolkit/QVMinMaxSliderCell.h"

#include <algorithm>

#include "platform/image/Color.h"
#include "platform/view/Control.h"
#include "platform/view/Graphics.h"
#include "platform/view/View.h"
#include "toolkit/QVColorHelpers.h"

// No handle is chosen yet, so the plain value starts at 0 and not at min or max.
QVMinMaxSliderCell::QVMinMaxSliderCell() { valueChanged(); }

void QVMinMaxSliderCell::setMinValue(double v) {
    // The inner max keeps the bounds in order, since std::clamp is undefined when the lower one is
    // greater. With low 5 and high 2 every value becomes 5.
    v = std::clamp(v, low_, std::max(low_, high_));
    if (v > max_) max_ = v;
    min_ = v;
    valueChanged();
}

void QVMinMaxSliderCell::setMaxValue(double v) {
    v = std::clamp(v, low_, std::max(low_, high_));
    if (v < min_) min_ = v;
    max_ = v;
    valueChanged();
}

void QVMinMaxSliderCell::takeMinValueByRequestingDoubleFrom(const Control& sender) {
    setMinValue(sender.doubleValue());
}

void QVMinMaxSliderCell::takeMaxValueByRequestingDoubleFrom(const Control& sender) {
    setMaxValue(sender.doubleValue());
}

void QVMinMaxSliderCell::takeLowerLimitByRequestingDoubleFrom(const Control& sender) {
    setLowerLimit(sender.doubleValue());
}

void QVMinMaxSliderCell::takeUpperLimitByRequestingDoubleFrom(const Control& sender) {
    setUpperLimit(sender.doubleValue());
}

double QVMinMaxSliderCell::doubleValue() const {
    if (lastDragged_ == 0) return 0.0;
    return lastDragged_ < 0 ? min_ : max_;
}

void QVMinMaxSliderCell::valueChanged() { Cell::setDoubleValue(doubleValue()); }

double QVMinMaxSliderCell::scale(Rect frame) const {
    // One handle width is kept free at each end, as the handles lie outside the selected span. A
    // frame 172 wide with limits 3 and 10 gives (172 - 32) / 7 = 20 units per value.
    return high_ > low_ ? (frame.width() - 2.0 * handleWidth()) / (high_ - low_) : 0.0;
}

int QVMinMaxSliderCell::position(Rect frame, double value) const {
    // Cut to whole units. In that frame, at x 0, the value 5 lies at 20 * 2 + 16 = 56.
    return static_cast<int>(frame.x() + static_cast<int>(scale(frame) * (value - low_) + handleWidth()));
}

int QVMinMaxSliderCell::minHandlePosition(Rect frame) const { return position(frame, min_); }

int QVMinMaxSliderCell::maxHandlePosition(Rect frame) const { return position(frame, max_); }

double QVMinMaxSliderCell::valueForLocation(float x) const {
    const Rect frame = lastCellFrame_;
    const float hw = handleWidth();
    if (x < frame.x() + hw) return low_;
    if (x > frame.x() + frame.width() - hw) return high_;
    const double s = scale(frame);
    // The inverse of position(): x 56 gives (56 - 16) / 20 + 3 = 5. An empty range has scale 0 and
    // must not be divided by.
    return s != 0 ? (x - frame.x() - hw) / s + low_ : low_;
}

void QVMinMaxSliderCell::drawWithFrame(Rect cellFrame, const View&) {
    lastCellFrame_ = cellFrame;
    // The background fills the whole frame, so the handles have to be painted after it.
    drawBackground(cellFrame);
    drawHandles(cellFrame);
}

void QVMinMaxSliderCell::drawInteriorWithFrame(Rect cellFrame, const View& controlView) {
    drawWithFrame(cellFrame, controlView);
}

void QVMinMaxSliderCell::drawBackground(Rect frame) {
    Graphics* graphics = Graphics::current();
    if (!graphics) return;
    const float mn = static_cast<float>(minHandlePosition(frame));
    const float mx = static_cast<float>(maxHandlePosition(frame));
    const float bottom = frame.y(), top = frame.maxY();
    QVSetColor(*graphics, Color::controlColor());
    graphics->fillRect(frame);
    QVSetColor(*graphics, Color::controlShadowColor());
    graphics->frameRect(frame);
    graphics->fillRect(Rect(frame.x(), bottom, mn - frame.x(), frame.height()));
    // The selection widens from the min handle to the max handle.
    graphics->moveTo({mn, bottom});
    graphics->lineTo({mx, top});
    graphics->lineTo({mn, top});
    graphics->closePath();
    graphics->fill();
}

void QVMinMaxSliderCell::drawHandles(Rect frame) {
    Graphics* graphics = Graphics::current();
    if (!graphics) return;
    const float mn = static_cast<float>(minHandlePosition(frame));
    const float mx = static_cast<float>(maxHandlePosition(frame));
    const float hw = handleWidth(), bottom = frame.y(), top = frame.maxY(), middle = frame.midY();
    QVSetColor(*graphics, Color::controlDarkShadowColor());
    // Each handle has its straight side at its value and its tip pointing outwards, so the two do
    // not cover each other even when min equals max.
    graphics->moveTo({mn, bottom});
    graphics->lineTo({mn, top});
    graphics->lineTo({mn - hw, middle});
    graphics->closePath();
    graphics->fill();
    graphics->moveTo({mx, bottom});
    graphics->lineTo({mx, top});
    graphics->lineTo({mx + hw, middle});
    graphics->closePath();
    graphics->fill();
}

bool QVMinMaxSliderCell::startTrackingAt(Point start, View& controlView) {
    // Forgets the handle of the previous drag, so that continueTracking() chooses anew from the
    // start point.
    lastDragged_ = 0;
    return continueTracking(start, start, controlView);
}

bool QVMinMaxSliderCell::continueTracking(Point, Point current, View& controlView) {
    const double v = valueForLocation(current.x);
    if (lastDragged_ == 0) {
        // A point outside the selection takes the handle on its side, one inside the nearer
        // handle, and a tie goes to min. With min 4 and max 8, 7 picks max and 6 picks min.
        if (v <= min_)
            lastDragged_ = -1;
        else if (v >= max_)
            lastDragged_ = 1;
        else
            lastDragged_ = v - min_ > max_ - v ? 1 : -1;
    }
    if (lastDragged_ < 0) {
        min_ = v;
        // With min 4 and max 8, dragging min to 9 moves both to 9; max then stays there when min
        // is dragged back.
        if (max_ < v) max_ = v;
    } else {
        max_ = v;
        if (min_ > v) min_ = v;
    }
    valueChanged();
    controlView.display();
    return true;
}

void QVMinMaxSliderCell::stopTracking(Point, Point stop, View& controlView, bool) {
    // lastDragged_ is left set, so doubleValue() goes on reporting this handle after the release.
    continueTracking(stop, stop, controlView);
}
