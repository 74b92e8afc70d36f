#pragma once

#include <functional>
#include <memory>

#include "platform/view/Matrix.h"

struct Notification;

// A tool's parameters as rows of a slider and a text field: a column of sliders and a column of
// fields, row r of each being parameter r (the cells carry their row as tag). The fields hold
// the values as typed; a slider follows its field, and a moved slider's field shows its value
// with one decimal. The tool gives the handlers for the sliders' action and for edits of the
// fields; they are unwired when this goes, since a box may keep the controls a little longer.
class SliderFields {
public:
    using TextHandler = std::function<void(const Notification&)>;

    explicit SliderFields(int rows);
    ~SliderFields();
    SliderFields(const SliderFields&) = delete;
    SliderFields& operator=(const SliderFields&) = delete;

    // The sliders' action and the handler of "NSControlTextDidChangeNotification" of the fields.
    void connect(Control::Action sliderMoved, TextHandler textChanged);

    const std::shared_ptr<Matrix>& sliders() const { return sliders_; }
    const std::shared_ptr<Matrix>& fields() const { return fields_; }

    // The numeric value of a row's field text ("12abc" is 12, "abc" is 0).
    double value(int row) const;
    // The row's slider at the value, its field showing it as "%.1f".
    void setRow(int row, double value);
    // Every row set to the value.
    void reset(double value);

    // The selected field's slider takes the field's value; false when no field is selected.
    bool sliderFollowsField();
    // The field of the sender's selected row shows the sender's value as "%.1f"; false when the
    // sender (a slider matrix) has no selected row.
    bool fieldFollowsSlider(const Control& sender);

private:
    std::shared_ptr<Matrix> sliders_;
    std::shared_ptr<Matrix> fields_;
};
