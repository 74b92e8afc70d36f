#pragma once

#include <memory>

#include "platform/view/Control.h"
#include "platform/view/View.h"
#include "toolkit/QV2DSliderCell.h"

// A control whose one handle moves freely in a rectangle and sets an x and a y value at once.
// Its bounds are its value range, so the mouse position in its coordinates is the value pair.
// A thin shell over its cell; the action goes out for every tracked mouse event.
class QV2DSlider : public View, public Control {
public:
    // With a new QV2DSliderCell.
    explicit QV2DSlider(Rect frame = {});

    QV2DSliderCell* sliderCell() const { return sliderCell_.get(); }

    // Forwarded to the cell; the control redraws at once.
    void setXValue(double x);
    void setYValue(double y);
    void setXValue(double x, double y);
    double xValue() const { return sliderCell_->xValue(); }
    double yValue() const { return sliderCell_->yValue(); }
    void takeDoubleXValueFrom(const Control& sender);
    void takeDoubleYValueFrom(const Control& sender);
    // The cell's range, and the control's bounds become the same rectangle.
    void setRange(Rect range);
    Rect range() const { return sliderCell_->range(); }

    // Never takes the keyboard; a click into an inactive window acts at once.
    bool acceptsFirstResponder() const override { return false; }
    bool acceptsFirstMouse(const Event*) const override { return true; }

    void drawRect(Rect rect) override;
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    void mouseUp(const Event& event) override;

protected:
    // Subclasses give their own cell class.
    QV2DSlider(Rect frame, std::shared_ptr<QV2DSliderCell> cell);

private:
    // Held here too, so the values outlive a cell put in with setCell.
    std::shared_ptr<QV2DSliderCell> sliderCell_;
    Point last_;  // the last tracked position
};
