#pragma once

#include <cstdint>

#include "platform/foundation/Geometry.h"
#include "platform/view/Cell.h"

class Control;
class View;

// The cell of a horizontal slider with two handles that select [min, max] out of
// [low, high]. Dragging starts with the nearer handle and pushes the other one along; the
// cell's value is that of the handle being dragged (0 before any drag). Continuous: its
// control sends the action for every tracked mouse event.
class QVMinMaxSliderCell : public Cell {
public:
    QVMinMaxSliderCell();

    // Clamped to [low, high]; the other value follows when it would be passed.
    void setMinValue(double v);
    void setMaxValue(double v);
    // Stored as given; min and max stay until the next setter or drag.
    void setLowerLimit(double v) { low_ = v; }
    void setUpperLimit(double v) { high_ = v; }
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    double lowerLimit() const { return low_; }
    double upperLimit() const { return high_; }
    void takeMinValueByRequestingDoubleFrom(const Control& sender);
    void takeMaxValueByRequestingDoubleFrom(const Control& sender);
    void takeLowerLimitByRequestingDoubleFrom(const Control& sender);
    void takeUpperLimitByRequestingDoubleFrom(const Control& sender);

    // The dragged handle's value: 0 before a handle is chosen, min or max after.
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    int intValue() const { return static_cast<int>(doubleValue()); }
    // -1 the min handle, 1 the max handle, 0 none chosen yet in this drag.
    int lastDragged() const { return lastDragged_; }

    // The width of a handle, 16 units.
    virtual float handleWidth() const { return 16; }
    // The x of each handle in the frame.
    int minHandlePosition(Rect frame) const;
    int maxHandlePosition(Rect frame) const;
    // The value at x in the frame of the last drawing: low left of the first handle width,
    // high right of the last.
    double valueForLocation(float x) const;

    virtual void drawWithFrame(Rect cellFrame, const View& controlView);
    virtual void drawInteriorWithFrame(Rect cellFrame, const View& controlView);
    virtual void drawBackground(Rect frame);
    virtual void drawHandles(Rect frame);

    // Positions in the control's coordinates; each moves the chosen handle and redraws.
    virtual bool startTrackingAt(Point start, View& controlView);
    virtual bool continueTracking(Point last, Point current, View& controlView);
    virtual void stopTracking(Point last, Point stop, View& controlView, bool mouseIsUp);

    static bool prefersTrackingUntilMouseUp() { return true; }

private:
    // Units per value; 0 for an empty range.
    double scale(Rect frame) const;
    int position(Rect frame, double value) const;
    // Keeps the cell's plain value equal to doubleValue(), as the control reads it from there.
    void valueChanged();

    double min_ = 3.0;
    double max_ = 10.0;
    double low_ = 3.0;
    double high_ = 10.0;
    Rect lastCellFrame_;
    int16_t lastDragged_ = 0;
};
