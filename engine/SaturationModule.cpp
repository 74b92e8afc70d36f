#include "engine/SaturationModule.h"

#include "engine/ActionDescription.h"
#include "engine/CompactBitmap.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/view/Control.h"

#include <cmath>

namespace {
const char* const fieldName = "Saturation";
}  // namespace

SaturationModule::SaturationModule()
    : transfer_(65536),
      saturationSlider_(std::make_shared<Control>()),
      saturationField_(std::make_shared<Control>()) {
    saturationField_->setStringValue("0.0");
    saturationSlider_->setDoubleValue(0);
    saturationSlider_->setAction([this](Control& sender) { sliderChanged(sender); });
    NotificationCenter::defaultCenter().addObserver(
        this, NSControlTextDidChangeNotification, saturationField_.get(),
        [this](const Notification& notification) { textDidChange(notification); });
    buildTransfer();
}

// A box may keep the controls alive a little longer; they must not call back into a dead tool.
SaturationModule::~SaturationModule() {
    NotificationCenter::defaultCenter().removeObserver(this);
    saturationSlider_->setAction(nullptr);
}

void SaturationModule::resetInspector() {
    saturationField_->setStringValue("0.0");
    saturationSlider_->setDoubleValue(0);
    Module::resetInspector();
}

double SaturationModule::factorFor(double percent) {
    double s = percent / 100;
    if (s < -1) s = -1;
    const double f = (1 + s) * (1 + s);
    // From 512 on every difference but zero saturates the 0 … 255 range, so larger factors
    // (up to infinity for a huge typed value) give the same table.
    return f <= 512 ? f : 512;
}

void SaturationModule::fillTransfer(uint8_t* transfer, double above, double below) {
    int difference[512];
    for (int i = 0; i < 512; ++i)
        difference[i] = static_cast<int>(std::floor((i > 256 ? above : below) * (i - 256) + 0.5));
    for (int y = 0; y < 256; ++y) {
        uint8_t* row = transfer + 256 * y;
        const int* shifted = difference + 256 - y;
        for (int v = 0; v < 256; ++v) {
            const int value = y + shifted[v];
            row[v] = static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
        }
    }
}

void SaturationModule::buildTransfer() {
    const double f = factorFor(saturationField_->doubleValue());
    fillTransfer(transfer_.data(), f, f);
}

void SaturationModule::parametersChanged(const void* sender) {
    buildTransfer();
    Module::parametersChanged(sender);
}

void SaturationModule::processRowAt(int x, int y, int count) {
    const size_t offset = static_cast<size_t>(y) * source()->bytesPerRow() + 3 * static_cast<size_t>(x);
    const uint8_t* from = source()->bitmapData() + offset;
    const uint8_t* const end = from + 3 * static_cast<size_t>(count);
    uint8_t* to = destination()->bitmapData() + offset;
    const uint8_t* const transfer = transfer_.data();
    for (; from < end; from += 3, to += 3) {
        const unsigned r = from[0], g = from[1], b = from[2];
        // ((r + 2g + b) / 4) × 256: the table row of the pixel's luminance.
        const uint8_t* row = transfer + (((r + 2 * g + b) << 6) & ~0xFFu);
        to[0] = row[r];
        to[1] = row[g];
        to[2] = row[b];
    }
}

void SaturationModule::textDidChange(const Notification&) {
    saturationSlider_->setDoubleValue(saturationField_->doubleValue());
    parametersChanged(this);
}

void SaturationModule::sliderChanged(Control& sender) {
    saturationField_->setStringValue(format("%.1f", saturationSlider_->doubleValue()));
    parametersChanged(&sender);
}

std::string SaturationModule::lumoraActionRepresentation() const {
    ActionDescription text;
    text.actionTitle("Saturation");
    text.compositing();
    text.intensity();
    text.moduleName("Saturation");
    text.number("Saturation", "%.4f", saturationField_->doubleValue() / 100);
    text.updateTime();
    return text.text();
}

Control* SaturationModule::fieldControl() const { return saturationField_.get(); }

std::vector<std::string> SaturationModule::fieldNames() const { return {fieldName}; }

