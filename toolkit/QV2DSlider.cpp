/*
 * Passes values and mouse events on to a slider cell and redraws or sends the action afterwards. A
 * press, its drags and the release form one tracking run, linked by last_, which holds the
 * previous position in bounds coordinates.
 */
#include "toolkit/QV2DSlider.h"

QV2DSlider::QV2DSlider(Rect frame) : QV2DSlider(frame, std::make_shared<QV2DSliderCell>()) {}

QV2DSlider::QV2DSlider(Rect frame, std::shared_ptr<QV2DSliderCell> cell)
    : View(frame), Control(cell), sliderCell_(std::move(cell)) {}

void QV2DSlider::setXValue(double x) {
    sliderCell_->setXValue(x);
    display();
}

void QV2DSlider::setYValue(double y) {
    sliderCell_->setYValue(y);
    display();
}

void QV2DSlider::setXValue(double x, double y) {
    sliderCell_->setXValue(x, y);
    display();
}

void QV2DSlider::takeDoubleXValueFrom(const Control& sender) {
    sliderCell_->takeDoubleXValueFrom(sender);
    display();
}

void QV2DSlider::takeDoubleYValueFrom(const Control& sender) {
    sliderCell_->takeDoubleYValueFrom(sender);
    display();
}

void QV2DSlider::setRange(Rect range) {
    sliderCell_->setRange(range);
    // Keeps bounds and range equal: with a range 2 wide in a frame 100 wide, 50 units across the
    // window change x by 1.
    setBounds(range);
    display();
}

void QV2DSlider::drawRect(Rect) { sliderCell_->drawWithFrame(bounds(), *this); }

void QV2DSlider::mouseDown(const Event& event) {
    last_ = convertPointFromWindow(event.locationInWindow);
    sliderCell_->startTrackingAt(last_, *this);
    sendAction();
}

void QV2DSlider::mouseDragged(const Event& event) {
    const Point current = convertPointFromWindow(event.locationInWindow);
    sliderCell_->continueTracking(last_, current, *this);
    // Updated only after the cell has seen both points, so the next event continues from here.
    last_ = current;
    sendAction();
}

void QV2DSlider::mouseUp(const Event& event) {
    const Point stop = convertPointFromWindow(event.locationInWindow);
    sliderCell_->stopTracking(last_, stop, *this, true);
    sendAction();
}
