#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/BackgroundSliderCell.h"
#include "engine/Module.h"
#include "engine/SliderFields.h"

class BackgroundSlider;
struct Notification;

// The weight of a channel whose hue lies the given number of degrees away: 1 within 60°,
// falling linearly to 0 at 120°. Any angle; it is folded into 0 … 360 first.
double huePulse(double degrees);

// Shifts the colour balance towards one hue, keeping the luminance: a constant offset per
// channel, the hue's share of the channel minus the luminance of that push. Two sliders with
// their fields (rows 0 amount in percent, 1 angle in degrees: 0° red, 120° green, 240° blue)
// and a point slider showing the same setting in polar form over the hue ring.
class BalanceModule : public Module, public BackgroundSliderDrawing {
public:
    BalanceModule();
    ~BalanceModule() override;

    // The tables.
    const std::array<uint8_t, 256>& redTransfer() const { return redTransfer_; }
    const std::array<uint8_t, 256>& greenTransfer() const { return greenTransfer_; }
    const std::array<uint8_t, 256>& blueTransfer() const { return blueTransfer_; }

    // The controls, for the box to bind.
    const std::shared_ptr<Matrix>& sliderMatrix() const { return controls_.sliders(); }
    const std::shared_ptr<Matrix>& fieldMatrix() const { return controls_.fields(); }
    const std::shared_ptr<BackgroundSlider>& pointSlider() const { return pointSlider_; }

    std::string nibName() const override { return "Balance"; }
    void resetInspector() override;
    void parametersChanged(const void* sender) override;
    void processRowAt(int x, int y, int count) override;

    void textDidChange(const Notification& notification);
    void sliderChanged(Control& sender);
    void pointChanged(Control& sender);
    void drawBackgroundForCell(BackgroundSliderCell& cell, Rect rect) override;

    std::string lumoraActionRepresentation() const override;
    std::vector<std::string> fieldNames() const override;

protected:
    Control* fieldControl() const override;

private:
    struct Pushes {
        double red, green, blue, luminance;
    };
    // The channel pushes and their luminance from the fields, before any rounding.
    Pushes pushes() const;
    void setPointFromFields();

    std::array<uint8_t, 256> redTransfer_{};
    std::array<uint8_t, 256> greenTransfer_{};
    std::array<uint8_t, 256> blueTransfer_{};
    SliderFields controls_;
    std::shared_ptr<BackgroundSlider> pointSlider_;
};
