#pragma once

#include "engine/Module.h"
#include "engine/SliderFields.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Notification;

// Makes colours stronger or weaker while keeping each pixel's brightness: every sample moves
// away from (or towards) its pixel's grey level Y = (r + 2g + b) / 4 by one common factor,
// through one table indexed by Y × 256 + sample. The value is in percent: 0 leaves the picture
// as it is, −100 makes it grey, 100 quadruples each sample's distance from its grey level.
class SaturationModule : public Module {
public:
    SaturationModule();

    std::string nibName() const override { return "Saturation"; }
    void resetInspector() override;
    void parametersChanged(const void* sender) override;
    void processRowAt(int x, int y, int count) override;

    // The field's text changed: the slider follows it.
    void textDidChange(const Notification& notification);
    // The slider moved: the field shows its value with one decimal.
    void sliderChanged(Control& sender);

    std::string lumoraActionRepresentation() const override;
    std::vector<std::string> fieldNames() const override;

    std::shared_ptr<Control> saturationSlider() const { return controls_.sliders(); }
    std::shared_ptr<Control> saturationField() const { return controls_.fields(); }
    // Entry Y × 256 + v: the new value of a sample v in a pixel of luminance Y.
    const std::vector<uint8_t>& transfer() const { return transfer_; }

    // The factor of a percent value: (1 + value / 100)², values below −100 counting as −100,
    // held at 512, beyond which no table entry changes any more.
    static double factorFor(double percent);
    // Fills a 65536-entry table with Y + round(factor × (v − Y)), clamped to 0 … 255, using
    // `above` for samples over their grey level (v > Y) and `below` for the others.
    static void fillTransfer(uint8_t* transfer, double above, double below);

protected:
    Control* fieldControl() const override;

private:
    void buildTransfer();

    std::vector<uint8_t> transfer_;
    SliderFields controls_;
};
