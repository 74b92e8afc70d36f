#pragma once

#include "engine/gui/SliderFieldBox.h"

class NoiseReductionModule;

// The "NoiseReduction" box: noise level and reduction, each a slider and a field.
class NoiseReductionBox : public SliderFieldBox {
public:
    explicit NoiseReductionBox(NoiseReductionModule& owner, QWidget* parent = nullptr);
};
