#pragma once

#include "engine/gui/PointSliderBox.h"

class BrightnessModule;

// The "Brightness" box: the point slider (contrast across, brightness up and down, over the
// clipping hints) above the brightness, contrast and midtone sliders with their fields.
class BrightnessBox : public PointSliderBox {
public:
    explicit BrightnessBox(BrightnessModule& owner, QWidget* parent = nullptr);
};
