#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Module.h"
#include "engine/SliderFields.h"
#include "platform/foundation/ThreadPool.h"

// The common part of the tools that map every channel value through one table indexed by the
// value and the same value in a blurred copy of the picture (Sharpness, Noise Reduction).
//
// No blurred copy of the whole picture is kept: a preview blurs only the pixels it shows (the
// same values a cut of the blurred picture has), into a store of the view's size that stays
// while the tool is active and the size does; a commit blurs band by band as it goes. The
// parameters live in a column of text fields mirrored by a column of sliders, one row per
// parameter; each subclass builds the table from the fields in parametersChanged().
class BlurTableModule : public Module {
public:
    struct Parameter {
        const char* name;     // the field's name, also its action-description key
        double defaultValue;  // in percent, as the field shows it after reset
    };

    void resetInspector() override;
    void currentBitmapChanged(const void* sender) override;
    void sourceChanged(const void* sender) override;
    void moduleWillDeactivate() override;
    void processRowAt(int x, int y, int count) override;
    std::vector<std::string> fieldNames() const override;

    // The sliders' action: the moved slider's value goes into its field as "%.1f".
    void sliderChanged(Control& sender);
    // On every edit of a field: its value goes into its slider.
    void textDidChange();

    // Row r of each matrix is parameter r; the cells carry their row as tag.
    const std::shared_ptr<Matrix>& sliderMatrix() const { return controls_.sliders(); }
    const std::shared_ptr<Matrix>& fieldMatrix() const { return controls_.fields(); }
    // The blurred pixels of the preview's source; none in a commit or without a preview.
    const std::shared_ptr<CompactBitmap>& blurViewBitmap() const { return blurViewBitmap_; }
    // The output for an original and a blurred channel value.
    uint8_t transfer(int original, int blurred) const { return transfer_[original << 8 | blurred]; }

protected:
    // The parameters must outlive the tool (a static table of the subclass).
    explicit BlurTableModule(std::span<const Parameter> parameters);

    // The numeric value of a field's text ("12abc" is 12, "abc" is 0).
    double fieldValue(int row) const { return controls_.value(row); }
    // transfer(o, b) is entry o × 256 + b.
    std::array<uint8_t, 65536>& transferTable() { return transfer_; }

    // floor(x) as an integer, limited to ±2^60 (so sums of two stay exact and in range); NaN
    // gives 0. Absurd field values thus give some table instead of undefined behaviour.
    static int64_t floorToInteger(double x);
    Control* fieldControl() const override;
    void commitRows(ThreadPool& pool) override;

private:
    // to[i] = transfer(from[i], blurred[i]) for n samples; to may be from.
    void applyTransfer(const uint8_t* from, const uint8_t* blurred, uint8_t* to, size_t n) const;

    std::span<const Parameter> parameters_;
    std::shared_ptr<CompactBitmap> blurViewBitmap_;
    // The preview's blur runs on these threads, kept with the tool so that scrolling starts none.
    ThreadPool previewPool_;
    SliderFields controls_;
    std::array<uint8_t, 65536> transfer_{};
};
