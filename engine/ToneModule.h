#pragma once

#include "engine/Module.h"
#include "engine/SliderFields.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Notification;

// A hue-selective saturation: six values, one each for red, yellow, green, cyan, blue and
// magenta, strengthen or weaken colours of that kind only. As in SaturationModule each sample
// moves from its pixel's grey level, but by a factor of its own channel and side: a red sample
// above the grey level (a reddish pixel) follows red, one at or below it (cyan-ish) follows
// cyan; green pairs with magenta and blue with yellow.
class ToneModule : public Module {
public:
    // Rows of the slider and field matrices.
    enum Row { Red, Yellow, Green, Cyan, Blue, Magenta, RowCount };

    ToneModule();

    std::string nibName() const override { return "Tone"; }
    void resetInspector() override;
    void parametersChanged(const void* sender) override;
    void processRowAt(int x, int y, int count) override;

    // The selected field's text changed: its row's slider follows it.
    void textDidChange(const Notification& notification);
    // The selected slider moved: its row's field shows the value with one decimal.
    void sliderChanged(Control& sender);

    std::string lumoraActionRepresentation() const override;
    std::vector<std::string> fieldNames() const override;

    const std::shared_ptr<Matrix>& sliderMatrix() const { return controls_.sliders(); }
    const std::shared_ptr<Matrix>& fieldMatrix() const { return controls_.fields(); }
    // Entry Y × 256 + v: the new value of a sample v of that channel in a pixel of luminance Y.
    const std::vector<uint8_t>& transferR() const { return transferR_; }
    const std::vector<uint8_t>& transferG() const { return transferG_; }
    const std::vector<uint8_t>& transferB() const { return transferB_; }

protected:
    Control* fieldControl() const override;

private:
    void buildTransfers();

    std::vector<uint8_t> transferR_;
    std::vector<uint8_t> transferG_;
    std::vector<uint8_t> transferB_;
    SliderFields controls_;
};
