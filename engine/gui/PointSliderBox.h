#pragma once

#include <QWidget>

#include <memory>
#include <span>

#include "engine/gui/SliderFieldBox.h"

class View;

// A box of a tool with a 2D point slider: the slider (a core view, named "Point"), centred at its
// own size, above the tool's rows of sliders and fields.
class PointSliderBox : public QWidget {
public:
    PointSliderBox(const std::shared_ptr<View>& point, const std::shared_ptr<Control>& sliders,
                   const std::shared_ptr<Control>& fields, std::span<const SliderFieldBox::Row> rows,
                   QWidget* parent = nullptr);
};
