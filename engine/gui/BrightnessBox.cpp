/*
 * Hands the brightness tool's point slider and three rows of controls to the shared PointSliderBox
 * layout.
 */
#include "engine/gui/BrightnessBox.h"

#include "engine/BackgroundSlider.h"
#include "engine/BrightnessModule.h"

namespace {
// The order must match the tool's matrix rows, as binding goes by position.
constexpr SliderFieldBox::Row rows[] = {
    {"Brightness", "Brightness", -50, 50},
    {"Contrast", "Contrast", -50, 50},
    {"Midtone", "Midtone", -100, 100},
};
}  // namespace

BrightnessBox::BrightnessBox(BrightnessModule& owner, QWidget* parent)
    : PointSliderBox(owner.pointSlider(), owner.sliderMatrix(), owner.fieldMatrix(), rows, parent) {}
