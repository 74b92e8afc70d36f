/*
 * Scales each sample's distance from its pixel's grey level through one 65536-entry table. An edit
 * of the field and a move of the slider both bring the other control into line first, then end in
 * parametersChanged, which rebuilds the table before the base class is told. The value is read
 * from the field alone, so the field must be up to date by then. processRowAt reads just the
 * finished table and the two bitmaps.
 */
#include "engine/SaturationModule.h"

#include "engine/ActionDescription.h"
#include "engine/CompactBitmap.h"

#include <cmath>

namespace {
const char* const fieldName = "Saturation";
}  // namespace

SaturationModule::SaturationModule() : transfer_(65536), controls_(1) {
    // The one slider and the one field stay selected, so that their values are the row's.
    controls_.sliders()->selectCellAtRow(0, 0);
    controls_.fields()->selectCellAtRow(0, 0);
    controls_.reset(0);
    controls_.connect([this](Control& sender) { sliderChanged(sender); },
                      [this](const Notification& notification) { textDidChange(notification); });
    // Called directly, so the table fits the value 0 (factor 1, each entry equal to v) without
    // announcing a change to the base class.
    buildTransfer();
}

void SaturationModule::resetInspector() {
    controls_.reset(0);
    Module::resetInspector();
}

double SaturationModule::factorFor(double percent) {
    double s = percent / 100;
    // Without this limit the square would rise again below −100: −300 would give 4, the same as
    // 100.
    if (s < -1) s = -1;
    const double f = (1 + s) * (1 + s);
    // From 512 on every difference but zero saturates the 0 … 255 range, so larger factors
    // (up to infinity for a huge typed value) give the same table.
    return f <= 512 ? f : 512;
}

void SaturationModule::fillTransfer(uint8_t* transfer, double above, double below) {
    int difference[512];
    // Entry i is the scaled change for v − Y = i − 256, rounded to the nearest integer with halves
    // going up. Entry 256 is 0 for either factor, so a sample at its grey level stays put.
    for (int i = 0; i < 512; ++i)
        difference[i] = static_cast<int>(std::floor((i > 256 ? above : below) * (i - 256) + 0.5));
    for (int y = 0; y < 256; ++y) {
        uint8_t* row = transfer + 256 * y;
        // Shifts the start so that shifted[v] is the change for v − y. With y = 100, v = 140 and
        // above = 2 it reads entry 296, which is 80, and the result is 180.
        const int* shifted = difference + 256 - y;
        for (int v = 0; v < 256; ++v) {
            const int value = y + shifted[v];
            row[v] = static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
        }
    }
}

void SaturationModule::buildTransfer() {
    const double f = factorFor(controls_.value(0));
    fillTransfer(transfer_.data(), f, f);
}

void SaturationModule::parametersChanged(const void* sender) {
    buildTransfer();
    Module::parametersChanged(sender);
}

void SaturationModule::processRowAt(int x, int y, int count) {
    // One offset serves both bitmaps, so they must share the same row stride and 3-byte pixels.
    const size_t offset = static_cast<size_t>(y) * source()->bytesPerRow() + 3 * static_cast<size_t>(x);
    const uint8_t* from = source()->bitmapData() + offset;
    const uint8_t* const end = from + 3 * static_cast<size_t>(count);
    uint8_t* to = destination()->bitmapData() + offset;
    const uint8_t* const transfer = transfer_.data();
    for (; from < end; from += 3, to += 3) {
        // All three samples are read before any is written. For (200, 100, 61) the sum 461 shifted
        // by 6 is 29504, and the mask cuts it to 29440 = 115 × 256.
        const unsigned r = from[0], g = from[1], b = from[2];
        // ((r + 2g + b) / 4) × 256: the table row of the pixel's luminance.
        const uint8_t* row = transfer + (((r + 2 * g + b) << 6) & ~0xFFu);
        to[0] = row[r];
        to[1] = row[g];
        to[2] = row[b];
    }
}

void SaturationModule::textDidChange(const Notification&) {
    controls_.sliderFollowsField();
    parametersChanged(this);
}

void SaturationModule::sliderChanged(Control& sender) {
    controls_.fieldFollowsSlider(sender);
    parametersChanged(&sender);
}

std::string SaturationModule::lumoraActionRepresentation() const {
    ActionDescription text;
    text.actionTitle("Saturation");
    text.compositing();
    text.intensity();
    text.moduleName("Saturation");
    // Written as a fraction of the typed value, before the limits in factorFor: 50 becomes 0.5000.
    text.number("Saturation", "%.4f", controls_.value(0) / 100);
    text.updateTime();
    return text.text();
}

Control* SaturationModule::fieldControl() const { return controls_.fields().get(); }

std::vector<std::string> SaturationModule::fieldNames() const { return {fieldName}; }

