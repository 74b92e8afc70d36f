/*
 * Points are mapped between the window's coordinates, in which the frame is given, and the view's
 * bounds by shifting the origin and scaling each axis by the ratio of the two sizes.
 * drawInContext() puts the same scale on the context and hands drawRect() the dirty area in bounds
 * coordinates. Display requests and frame changes go to the host and are dropped while there is
 * none.
 */
#include "platform/view/View.h"

#include "platform/view/Graphics.h"

namespace {
// Bounds units per frame unit; 1 where the frame is empty in that direction.
float ratio(float bounds, float frame) { return frame != 0 ? bounds / frame : 1; }
}  // namespace

View::View(Rect frame) : frame_(frame), bounds_(Point{}, frame.size) {}

View::~View() = default;

void View::setFrame(Rect frame) {
    const bool changed = !(frame == frame_);
    frame_ = frame;
    // The bounds follow the frame's size until setBounds() is called; from then on, resizing the
    // frame changes the scale instead.
    if (!boundsSet_) bounds_.size = frame.size;
    // Told last, so the host finds the new frame and bounds in place.
    if (changed && host_) host_->viewFrameDidChange(*this);
}

void View::setBounds(Rect bounds) {
    bounds_ = bounds;
    boundsSet_ = true;
}

Point View::convertPointFromWindow(Point p) const {
    // With a frame at x 100, 200 wide, and bounds at 0, 50 wide, window x 180 becomes 0 + 80 *
    // 0.25 = 20.
    return {bounds_.x() + (p.x - frame_.x()) * ratio(bounds_.width(), frame_.width()),
            bounds_.y() + (p.y - frame_.y()) * ratio(bounds_.height(), frame_.height())};
}

Point View::convertPointToWindow(Point p) const {
    return {frame_.x() + (p.x - bounds_.x()) * ratio(frame_.width(), bounds_.width()),
            frame_.y() + (p.y - bounds_.y()) * ratio(frame_.height(), bounds_.height())};
}

Rect View::convertRectFromWindow(Rect r) const {
    return {convertPointFromWindow(r.origin),
            Size{r.width() * ratio(bounds_.width(), frame_.width()),
                 r.height() * ratio(bounds_.height(), frame_.height())}};
}

Rect View::convertRectToWindow(Rect r) const {
    return {convertPointToWindow(r.origin),
            Size{r.width() * ratio(frame_.width(), bounds_.width()),
                 r.height() * ratio(frame_.height(), bounds_.height())}};
}

Rect View::visibleRect() const {
    if (!host_) return bounds_;
    Rect local = host_->visibleRectOfView(*this);
    if (local.isEmpty()) return Rect(bounds_.origin, Size{});
    // The host's rectangle counts from the frame's corner, so the frame's origin is added to get
    // window coordinates first.
    return convertRectFromWindow({Point{frame_.x() + local.x(), frame_.y() + local.y()}, local.size});
}

void View::drawRect(Rect) {}

void View::drawInContext(Graphics& graphics, Rect dirty) {
    graphics.save();
    // Scaling comes first because translate() multiplies by the scale in effect, so the shift can
    // be given in bounds units. At scale 4 with bounds at x 10, tx becomes -40 and user x 10 lands
    // on 0. The context's origin is thus expected at the frame's lower-left corner.
    graphics.scale(ratio(frame_.width(), bounds_.width()), ratio(frame_.height(), bounds_.height()));
    graphics.translate(-bounds_.x(), -bounds_.y());
    {
        Graphics::Focus focus(graphics);
        drawRect(convertRectFromWindow({Point{frame_.x() + dirty.x(), frame_.y() + dirty.y()},
                                        dirty.size}));
    }
    // Takes back a single state, so a drawRect() that saves must restore as often.
    graphics.restore();
}

void View::mouseDown(const Event&) {}
void View::mouseDragged(const Event&) {}
void View::mouseUp(const Event&) {}
void View::rightMouseDown(const Event&) {}
void View::keyDown(const Event&) {}
bool View::acceptsFirstMouse(const Event*) const { return false; }
bool View::acceptsFirstResponder() const { return false; }
bool View::isOpaque() const { return false; }

void View::setNeedsDisplay(bool flag) {
    // Passing false does not withdraw an earlier request; it does nothing.
    if (flag && host_) host_->viewNeedsDisplay(*this);
}

void View::display() {
    if (host_) host_->displayView(*this);
}
