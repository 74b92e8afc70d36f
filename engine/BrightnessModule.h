#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/BackgroundSliderCell.h"
#include "engine/Module.h"
#include "engine/SliderFields.h"

class BackgroundSlider;
struct Notification;

// Brightness, contrast and midtone of all three channels alike through one transfer table.
// Three sliders with their fields (rows 0 brightness, 1 contrast, 2 midtone; the fields hold
// the values, in percent) and a point slider with contrast across and brightness up and down,
// behind which the clipping hints of the picture are drawn.
class BrightnessModule : public Module, public BackgroundSliderDrawing {
public:
    BrightnessModule();
    ~BrightnessModule() override;

    // The tables.
    const std::array<uint8_t, 256>& transfer() const { return transfer_; }
    // Hint points in the point slider's coordinates; index l from the l % percentiles. Counted
    // on first use after each change of the current bitmap.
    const std::array<Point, 11>& cutoff() const;

    // The controls, for the box to bind.
    const std::shared_ptr<Matrix>& sliderMatrix() const { return controls_.sliders(); }
    const std::shared_ptr<Matrix>& fieldMatrix() const { return controls_.fields(); }
    const std::shared_ptr<BackgroundSlider>& pointSlider() const { return pointSlider_; }

    std::string nibName() const override { return "Brightness"; }
    void resetInspector() override;
    void parametersChanged(const void* sender) override;
    void currentBitmapChanged(const void* sender) override;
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
    void setPointFromFields();

    std::array<uint8_t, 256> transfer_{};
    mutable std::array<Point, 11> cutoff_{};
    mutable bool cutoffOwed_ = false;  // the current bitmap is not counted yet
    SliderFields controls_;
    std::shared_ptr<BackgroundSlider> pointSlider_;
};
