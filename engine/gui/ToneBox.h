#pragma once

#include "engine/gui/SliderFieldBox.h"

class ToneModule;

// The "Tone" box: a slider and a field for each of red, yellow, green, cyan, blue and magenta.
class ToneBox : public SliderFieldBox {
public:
    explicit ToneBox(ToneModule& owner, QWidget* parent = nullptr);
};
