#pragma once

#include "engine/gui/PointSliderBox.h"

class BalanceModule;

// The "Balance" box: the point slider over the hue ring (the push in polar form) above the
// amount and angle sliders with their fields.
class BalanceBox : public PointSliderBox {
public:
    explicit BalanceBox(BalanceModule& owner, QWidget* parent = nullptr);
};
