/*
 * Binds the noise reduction tool's two parameters to labelled slider and field rows.
 */
#include "engine/gui/NoiseReductionBox.h"

#include "engine/NoiseReductionModule.h"

namespace {
// Listed in matrix row order, since SliderFieldBox binds by index.
constexpr SliderFieldBox::Row rows[] = {
    {"NoiseLevel", "Noise level (%)", 0, 30},
    {"Reduction", "Reduction (%)", 0, 100},
};
}  // namespace

NoiseReductionBox::NoiseReductionBox(NoiseReductionModule& owner, QWidget* parent)
    : SliderFieldBox(owner.sliderMatrix(), owner.fieldMatrix(), rows, parent) {}
