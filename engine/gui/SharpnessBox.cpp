/*
 * Binds the sharpness tool's three parameters to labelled slider and field rows.
 */
#include "engine/gui/SharpnessBox.h"

#include "engine/SharpnessModule.h"

namespace {
// Strength reaches 300, which SharpnessModule turns into the factor (1 + 3)² = 16.
constexpr SliderFieldBox::Row rows[] = {
    {"Strength", "Strength (%)", -100, 300},
    {"NoiseLevel", "Noise level (%)", 0, 20},
    {"MaxChange", "Maximum change (%)", 0, 100},
};
}  // namespace

SharpnessBox::SharpnessBox(SharpnessModule& owner, QWidget* parent)
    : SliderFieldBox(owner.sliderMatrix(), owner.fieldMatrix(), rows, parent) {}
