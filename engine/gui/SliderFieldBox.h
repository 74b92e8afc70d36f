#pragma once

#include <QWidget>

#include <memory>
#include <span>

#include "platform/view/Matrix.h"

// A box of labelled parameter rows: a title, a slider and a text field per row, bound to row r
// of a tool's slider matrix and field matrix (or to a tool's one slider and one field). The
// slider moves in steps of 0.1 over its range; the field takes any text. Each field is named
// after its parameter, its slider the same with "Slider" appended.
class SliderFieldBox : public QWidget {
public:
    struct Row {
        const char* name;   // the parameter's field name
        const char* title;  // shown left of the slider
        int minimum;        // the slider's range, in the field's unit
        int maximum;
    };

    SliderFieldBox(const std::shared_ptr<Control>& sliders, const std::shared_ptr<Control>& fields,
                   std::span<const Row> rows, QWidget* parent = nullptr);
};
