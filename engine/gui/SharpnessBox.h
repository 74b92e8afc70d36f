#pragma once

#include "engine/gui/SliderFieldBox.h"

class SharpnessModule;

// The "Sharpness" box: strength, noise level and maximum change, each a slider and a field.
class SharpnessBox : public SliderFieldBox {
public:
    explicit SharpnessBox(SharpnessModule& owner, QWidget* parent = nullptr);
};
