/*
 * Shows the saturation tool's single slider and field as a one-row SliderFieldBox.
 */
#include "engine/gui/SaturationBox.h"

#include "engine/SaturationModule.h"

namespace {
// The ends give the factors 0 and 4 in SaturationModule::factorFor.
constexpr SliderFieldBox::Row rows[] = {
    {"Saturation", "Saturation (%)", -100, 100},
};
}  // namespace

SaturationBox::SaturationBox(SaturationModule& owner, QWidget* parent)
    : SliderFieldBox(owner.saturationSlider(), owner.saturationField(), rows, parent) {}
