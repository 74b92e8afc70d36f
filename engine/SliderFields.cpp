/*
 * Keeps a column of sliders and a column of text fields in step, row by row. Values are read back
 * from the fields alone; a slider is set to match its field or, when moved, has its value written
 * there. The two follow methods just copy between cells, so a handler must call them before it
 * recalculates anything from value().
 */
#include "engine/SliderFields.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"

SliderFields::SliderFields(int rows)
    : sliders_(std::make_shared<Matrix>(rows, 1)), fields_(std::make_shared<Matrix>(rows, 1)) {
    for (int row = 0; row < rows; ++row) {
        sliders_->cellAtRow(row, 0)->setTag(row);
        fields_->cellAtRow(row, 0)->setTag(row);
    }
}

SliderFields::~SliderFields() {
    NotificationCenter::defaultCenter().removeObserver(this);
    sliders_->setAction(nullptr);
}

void SliderFields::connect(Control::Action sliderMoved, TextHandler textChanged) {
    sliders_->setAction(std::move(sliderMoved));
    NotificationCenter::defaultCenter().addObserver(this, NSControlTextDidChangeNotification, fields_.get(),
                                                    std::move(textChanged));
}

double SliderFields::value(int row) const { return fields_->cellAtRow(row, 0)->doubleValue(); }

// The slider takes the full value but the field its rounded text, so after setRow(0, 12.34)
// value(0) gives 12.3.
void SliderFields::setRow(int row, double value) {
    sliders_->cellAtRow(row, 0)->setDoubleValue(value);
    fields_->cellAtRow(row, 0)->setStringValue(format("%.1f", value));
}

void SliderFields::reset(double value) {
    for (int row = 0; row < fields_->numberOfRows(); ++row) setRow(row, value);
}

bool SliderFields::sliderFollowsField() {
    // The selection alone tells which row was edited.
    const int row = fields_->selectedRow();
    Cell* slider = sliders_->cellAtRow(row, 0);
    if (!slider) return false;
    slider->setDoubleValue(value(row));
    return true;
}

bool SliderFields::fieldFollowsSlider(const Control& sender) {
    const auto* sliders = dynamic_cast<const Matrix*>(&sender);
    // A sender that is not a Matrix makes the cast null and ends in false, like a missing
    // selection.
    Cell* field = sliders ? fields_->cellAtRow(sliders->selectedRow(), 0) : nullptr;
    if (!field) return false;
    field->setStringValue(format("%.1f", sender.doubleValue()));
    return true;
}
