/*
 * Hands the balance tool's point slider and its amount and angle controls to the shared
 * PointSliderBox layout.
 */
#include "engine/gui/BalanceBox.h"

#include "engine/BackgroundSlider.h"
#include "engine/BalanceModule.h"

namespace {
// Entry r is bound to matrix row r, so the order matters.
constexpr SliderFieldBox::Row rows[] = {
    {"Amount", "Amount", 0, 25},
    {"Angle", "Angle (°)", -180, 180},
};
}  // namespace

BalanceBox::BalanceBox(BalanceModule& owner, QWidget* parent)
    : PointSliderBox(owner.pointSlider(), owner.sliderMatrix(), owner.fieldMatrix(), rows, parent) {}
