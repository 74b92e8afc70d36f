#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/view/Cell.h"

class Control;
class View;
struct Raster;

// The cell of a two-dimensional slider: an x and a y value, the range they may take, the
// tracking of the mouse and the drawing of the handle. The control's coordinates are the
// value range, so tracked positions are value pairs and the handle is drawn at its values.
// The cell is continuous: its control sends the action for every tracked mouse event.
class QV2DSliderCell : public Cell {
public:
    QV2DSliderCell() = default;

    // The shared "Knob" image, loaded once; nullptr when the resource cannot be loaded.
    virtual const Raster* handleImage() const;
    // Fills the area behind the handle; subclasses paint their own background.
    virtual void drawBackground(Rect rect);
    // The knob centred on the value point at its device size, or a 2-unit mark without one.
    virtual void drawHandle();
    // In the control's bounds coordinates, into the current Graphics.
    virtual void drawWithFrame(Rect cellFrame, const View& controlView);
    virtual void drawInteriorWithFrame(Rect cellFrame, const View& controlView);

    // Stored unchanged: values outside the range stay until the next setRange or tracking.
    virtual void setXValue(double x);
    virtual void setYValue(double y);
    virtual void setXValue(double x, double y);
    virtual double xValue() const { return currX_; }
    virtual double yValue() const { return currY_; }
    virtual void takeDoubleXValueFrom(const Control& sender);
    virtual void takeDoubleYValueFrom(const Control& sender);
    // Stores the range and clamps the values into it.
    virtual void setRange(Rect range);
    virtual Rect range() const { return range_; }

    // Tracking with positions in the control's coordinates; each stores the clamped position
    // and redraws the control.
    virtual void stopTracking(Point last, Point stop, View& controlView, bool mouseIsUp);
    virtual bool startTrackingAt(Point start, View& controlView);
    virtual bool continueTracking(Point last, Point current, View& controlView);

    // Tracking goes on until the button is released, also outside the control.
    static bool prefersTrackingUntilMouseUp() { return true; }

    // Device units per value unit, as measured at the last drawing.
    Size zoom() const { return zoom_; }

private:
    double currX_ = 0;
    double currY_ = 0;
    Rect range_;
    Size zoom_{1, 1};
};
