#pragma once

#include "engine/gui/SliderFieldBox.h"

class SaturationModule;

// The "Saturation" box: one slider with its field.
class SaturationBox : public SliderFieldBox {
public:
    explicit SaturationBox(SaturationModule& owner, QWidget* parent = nullptr);
};
