#pragma once

#include <memory>

#include "platform/view/Control.h"
#include "platform/view/View.h"
#include "toolkit/QVMinMaxSliderCell.h"

// A horizontal slider with a min and a max handle over a fixed range; a thin shell over its
// cell. During and after a drag its value is the value of the handle dragged.
class QVMinMaxSlider : public View, public Control {
public:
    explicit QVMinMaxSlider(Rect frame = {});

    QVMinMaxSliderCell* sliderCell() const { return sliderCell_.get(); }

    // Forwarded to the cell; the control redraws at once.
    void setMinValue(double v);
    void setMaxValue(double v);
    void setLowerLimit(double v);
    void setUpperLimit(double v);
    void takeMinValueByRequestingDoubleFrom(const Control& sender);
    void takeMaxValueByRequestingDoubleFrom(const Control& sender);
    void takeLowerLimitByRequestingDoubleFrom(const Control& sender);
    void takeUpperLimitByRequestingDoubleFrom(const Control& sender);
    double minValue() const { return sliderCell_->minValue(); }
    double maxValue() const { return sliderCell_->maxValue(); }
    double lowerLimit() const { return sliderCell_->lowerLimit(); }
    double upperLimit() const { return sliderCell_->upperLimit(); }

    bool acceptsFirstResponder() const override { return false; }
    bool isOpaque() const override { return false; }

    void drawRect(Rect rect) override;
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    void mouseUp(const Event& event) override;

private:
    // Runs a cell operation, then redraws.
    template <class Operation>
    void changed(Operation operation) {
        operation(*sliderCell_);
        display();
    }

    std::shared_ptr<QVMinMaxSliderCell> sliderCell_;
    Point last_;
};
