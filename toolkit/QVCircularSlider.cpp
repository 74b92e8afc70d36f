/*
 * Keeps one angle in step between a knob on a ring, a text field and the program. Mouse positions
 * and the numeric setters pass through setDoubleValue, which brings the angle onto the arc,
 * rewrites the field and redraws. Typed text takes a shorter path: it goes straight into angle_,
 * and the field is not rewritten. Only tracking and the end of typing send the action; the setters
 * stay silent.
 */
#include "toolkit/QVCircularSlider.h"

#include <cmath>

#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/image/Color.h"
#include "platform/view/Graphics.h"
#include "toolkit/QVColorHelpers.h"
#include "toolkit/QVImageRaster.h"

namespace {

// The position of an image whose centre is at the point.
Point centred(const Raster& image, Point centre) {
    return {centre.x - image.width / 2.0f, centre.y - image.height / 2.0f};
}

}  // namespace

const Raster* QVCircularSlider::outlineImage() {
    static const std::shared_ptr<const Raster> image = QVRasterForResource("CircularSliderOutline", "tiff");
    return image.get();
}

const Raster* QVCircularSlider::knobImage() {
    static const std::shared_ptr<const Raster> image = QVRasterForResource("CircularSliderKnob", "tiff");
    return image.get();
}

QVCircularSlider::QVCircularSlider(Rect frame) : View(frame), field_(std::make_shared<Control>()) {
    const Raster* outline = outlineImage();
    // Three quarters of the outline's mean half size: a 100 by 100 image gives 200 * 0.75 / 4 =
    // 37.5. Without the image the radius is 0 and the knob sits at the centre.
    radius_ = outline ? (outline->width + outline->height) * 0.75 / 4 : 0;
    center_ = {bounds().midX(), bounds().midY()};
    field_->setStringValue(format("%.1f", angle_));
    field_->setAction([this](Control&) { textDidEndEditing(); });
    // The callback captures this, so the destructor has to remove the observer before the slider
    // goes away.
    NotificationCenter::defaultCenter().addObserver(
        this, NSControlTextDidChangeNotification, field_.get(), [this](const Notification&) { textDidChange(); });
}

QVCircularSlider::~QVCircularSlider() { NotificationCenter::defaultCenter().removeObserver(this); }

Rect QVCircularSlider::fieldFrame() const { return Rect(center_.x - 22.0f, center_.y - 8.0f, 44, 16); }

void QVCircularSlider::setDoubleValue(double v) {
    // Brings the value within one turn from minValue_; fmod keeps the sign, so negative results
    // get a turn added. On the default arc 360 becomes 0.
    double a = std::fmod(v - minValue_, 360.0);
    if (a < 0) a += 360.0;
    double u = minValue_ + a;
    while (u <= minValue_ - 360) u += 360;
    while (u >= maxValue_ + 360) u -= 360;
    if (u < minValue_ || u > maxValue_) {
        // Distances to both ends are measured the short way round the circle. With the arc 0 to
        // 90, -30 arrives as 330: it lies 30 from the minimum and 120 from the maximum, so it
        // becomes 0. A tie goes to the maximum.
        double dmin = std::fabs(u - minValue_), dmax = std::fabs(u - maxValue_);
        if (dmin > 180) dmin = 360 - dmin;
        if (dmax > 180) dmax = 360 - dmax;
        u = dmin < dmax ? minValue_ : maxValue_;
    }
    angle_ = u;
    field_->setStringValue(format("%.1f", angle_));
    display();
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int QVCircularSlider::intValue() const { return static_cast<int>(std::floor(angle_ + 0.5)); }

void QVCircularSlider::setMinValue(double value) {
    minValue_ = value;
    // Runs the whole setter, so the field and the picture follow the new arc. A value pushed to an
    // end stays there when the arc is widened again.
    setDoubleValue(angle_);
}

void QVCircularSlider::setMaxValue(double value) {
    maxValue_ = value;
    setDoubleValue(angle_);
}

void QVCircularSlider::setEnabled(bool flag) {
    enabled_ = flag;
    field_->setEnabled(flag);
}

void QVCircularSlider::textDidChange() {
    // Writing the field back here would reformat the text under the user's cursor. The action
    // waits for textDidEndEditing.
    angle_ = field_->doubleValue();
    display();
}

void QVCircularSlider::textDidEndEditing() {
    angle_ = field_->doubleValue();
    sendAction();
    display();
}

void QVCircularSlider::sendAction() {
    if (action_) action_(*this);
}

void QVCircularSlider::track(Point p) {
    // atan2 answers -180 to 180, so the negative half is moved up: a point straight along negative
    // y gives -90 and becomes 270.
    double degrees = std::atan2(p.y - center_.y, p.x - center_.x) * 180 / M_PI;
    if (degrees < 0) degrees += 360;
    setDoubleValue(degrees);
    sendAction();
}

void QVCircularSlider::mouseDown(const Event& event) {
    tracking_ = false;
    if (!enabled_) return;
    const Point p = convertPointFromWindow(event.locationInWindow);
    const Raster* knob = knobImage();
    // The grip band reaches one knob diagonal to either side of the ring: a 12 by 16 knob gives
    // 20, so with radius 60 a press counts from 40 to 80 units off the centre. Later drags are not
    // tested against it and may leave the ring.
    const double k = knob ? std::hypot(knob->width, knob->height) : 0;
    const double d = std::hypot(p.x - center_.x, p.y - center_.y);
    if (d < radius_ - k || d > radius_ + k) return;
    tracking_ = true;
    track(p);
}

void QVCircularSlider::mouseDragged(const Event& event) {
    if (tracking_) track(convertPointFromWindow(event.locationInWindow));
}

void QVCircularSlider::mouseUp(const Event&) { tracking_ = false; }

void QVCircularSlider::drawRect(Rect) {
    Graphics* graphics = Graphics::current();
    if (!graphics) return;
    const double theta = angle_ * (4 * std::atan(1.0)) / 180;
    QVSetColor(*graphics, Color::controlColor());
    graphics->fillRect(bounds());
    if (const Raster* outline = outlineImage()) graphics->composite(*outline, centred(*outline, center_));
    if (const Raster* knob = knobImage()) {
        // The inverse of track: 90 degrees puts the knob at the centre's x and radius_ further
        // along y.
        const Point at{static_cast<float>(center_.x + std::cos(theta) * radius_),
                       static_cast<float>(center_.y + std::sin(theta) * radius_)};
        graphics->composite(*knob, centred(*knob, at));
    }
}
