/*
 * Draws a two-dimensional slider's handle and turns mouse positions into value pairs. The three
 * tracking methods meet in continueTracking, which clamps the point into range_, stores it in
 * currX_ and currY_ and redraws the control. Drawing runs the other way: drawWithFrame measures
 * zoom_ first, then paints the background and the handle from the stored values. The setters only
 * store, so a caller that changes a value or the range has to ask for the redraw itself.
 */
#include "toolkit/QV2DSliderCell.h"

#include <memory>

#include "platform/image/Color.h"
#include "platform/view/Control.h"
#include "platform/view/Graphics.h"
#include "platform/view/View.h"
#include "toolkit/QVColorHelpers.h"
#include "toolkit/QVImageRaster.h"

namespace {

const Raster* knob() {
    static const std::shared_ptr<const Raster> image = QVRasterForResource("Knob", "tiff");
    return image.get();
}

// Device units per value unit along one axis; 1 where the bounds are empty.
float ratio(float frame, float bounds) { return bounds != 0 ? frame / bounds : 1; }

// Below the low end it becomes the low end, above the far end the far end.
double clamp(double v, float low, float extent) {
    if (v < low) return low;
    if (v > low + extent) return low + extent;
    return v;
}

}  // namespace

const Raster* QV2DSliderCell::handleImage() const { return knob(); }

void QV2DSliderCell::drawBackground(Rect rect) {
    Graphics* graphics = Graphics::current();
    if (!graphics) return;
    QVSetColor(*graphics, Color::lightGrayColor());
    graphics->fillRect(rect);
}

void QV2DSliderCell::drawHandle() {
    Graphics* graphics = Graphics::current();
    if (!graphics) return;
    const double x = currX_, y = currY_;
    // The image size is in device units while the drawing is in value units, hence the division by
    // zoom_. A 200 unit frame showing bounds 2 wide gives zoom 100, so a 16 unit knob covers 0.16
    // and is shifted left by 0.08.
    if (const Raster* image = handleImage()) {
        graphics->composite(*image, Point{static_cast<float>(x - image->width / zoom_.width / 2),
                                          static_cast<float>(y - image->height / zoom_.height / 2)});
        return;
    }
    // Black, so the mark shows on the grey background.
    QVSetColor(*graphics, Color::blackColor());
    graphics->setLineWidth(2 / zoom_.width);
    graphics->moveTo(Point{static_cast<float>(x), static_cast<float>(y)});
    graphics->lineTo(Point{static_cast<float>(x + 2 / zoom_.width),
                           static_cast<float>(y + 2 / zoom_.height)});
    graphics->stroke();
}

void QV2DSliderCell::drawWithFrame(Rect cellFrame, const View& controlView) {
    const Rect frame = controlView.frame(), bounds = controlView.bounds();
    // Must come before drawHandle, which reads zoom_ to keep the knob's size on screen independent
    // of the value range.
    zoom_ = Size{ratio(frame.width(), bounds.width()), ratio(frame.height(), bounds.height())};
    drawBackground(cellFrame);
    drawHandle();
}

void QV2DSliderCell::drawInteriorWithFrame(Rect cellFrame, const View& controlView) {
    drawWithFrame(cellFrame, controlView);
}

void QV2DSliderCell::setXValue(double x) { currX_ = x; }

void QV2DSliderCell::setYValue(double y) { currY_ = y; }

void QV2DSliderCell::setXValue(double x, double y) {
    currX_ = x;
    currY_ = y;
}

void QV2DSliderCell::takeDoubleXValueFrom(const Control& sender) { setXValue(sender.doubleValue()); }

void QV2DSliderCell::takeDoubleYValueFrom(const Control& sender) { setYValue(sender.doubleValue()); }

void QV2DSliderCell::setRange(Rect range) {
    range_ = range;
    currX_ = clamp(currX_, range.x(), range.width());
    currY_ = clamp(currY_, range.y(), range.height());
}

void QV2DSliderCell::stopTracking(Point, Point stop, View& controlView, bool) {
    // The release point is handled like one more drag step, so the final position is stored even
    // when no drag event preceded it there.
    continueTracking(stop, stop, controlView);
}

bool QV2DSliderCell::startTrackingAt(Point start, View& controlView) {
    return continueTracking(start, start, controlView);
}

bool QV2DSliderCell::continueTracking(Point, Point current, View& controlView) {
    currX_ = clamp(current.x, range_.x(), range_.width());
    currY_ = clamp(current.y, range_.y(), range_.height());
    controlView.display();
    return true;
}
