/*
 * Passes values, drawing and mouse events on to a cell that holds the range and the selection, and
 * sends the action after each mouse event. Setters go through changed(), which redraws once the
 * cell is altered and sends no action; the mouse handlers leave the redrawing to the cell's
 * tracking.
 */
#include "toolkit/QVMinMaxSlider.h"

using Cell_ = QVMinMaxSliderCell;

QVMinMaxSlider::QVMinMaxSlider(Rect frame) : View(frame), sliderCell_(std::make_shared<Cell_>()) {
    // The control base gets the same cell object, so the value it reads is the one that tracking
    // updates.
    setCell(sliderCell_);
}

void QVMinMaxSlider::setMinValue(double v) {
    changed([v](Cell_& c) { c.setMinValue(v); });
}
void QVMinMaxSlider::setMaxValue(double v) {
    changed([v](Cell_& c) { c.setMaxValue(v); });
}
void QVMinMaxSlider::setLowerLimit(double v) {
    changed([v](Cell_& c) { c.setLowerLimit(v); });
}
void QVMinMaxSlider::setUpperLimit(double v) {
    changed([v](Cell_& c) { c.setUpperLimit(v); });
}
void QVMinMaxSlider::takeMinValueByRequestingDoubleFrom(const Control& sender) {
    changed([&](Cell_& c) { c.takeMinValueByRequestingDoubleFrom(sender); });
}
void QVMinMaxSlider::takeMaxValueByRequestingDoubleFrom(const Control& sender) {
    changed([&](Cell_& c) { c.takeMaxValueByRequestingDoubleFrom(sender); });
}
void QVMinMaxSlider::takeLowerLimitByRequestingDoubleFrom(const Control& sender) {
    changed([&](Cell_& c) { c.takeLowerLimitByRequestingDoubleFrom(sender); });
}
void QVMinMaxSlider::takeUpperLimitByRequestingDoubleFrom(const Control& sender) {
    changed([&](Cell_& c) { c.takeUpperLimitByRequestingDoubleFrom(sender); });
}

// The whole bounds are passed instead of the dirty rectangle, because the cell remembers this
// frame and maps mouse positions to values with it.
void QVMinMaxSlider::drawRect(Rect) { sliderCell_->drawWithFrame(bounds(), *this); }

void QVMinMaxSlider::mouseDown(const Event& event) {
    last_ = convertPointFromWindow(event.locationInWindow);
    sliderCell_->startTrackingAt(last_, *this);
    sendAction();
}

void QVMinMaxSlider::mouseDragged(const Event& event) {
    const Point current = convertPointFromWindow(event.locationInWindow);
    sliderCell_->continueTracking(last_, current, *this);
    last_ = current;
    sendAction();
}

void QVMinMaxSlider::mouseUp(const Event& event) {
    // The release point is tracked like a drag step and can still change the value, so the action
    // follows it.
    sliderCell_->stopTracking(last_, convertPointFromWindow(event.locationInWindow), *this, true);
    sendAction();
}
