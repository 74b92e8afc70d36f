/*
 * Applies six percentages through three tables, one for each colour channel, whose parts above and
 * below the grey level take different factors. Edits and slider moves first align the other
 * control of the row, then rebuild all three tables from the fields in parametersChanged before
 * the base class is told. The table arithmetic and the percent-to-factor rule are
 * SaturationModule's static functions, so a change there alters this tool too.
 */
#include "engine/ToneModule.h"

#include "engine/ActionDescription.h"
#include "engine/CompactBitmap.h"
#include "engine/SaturationModule.h"

namespace {
// Indexed by Row, so the order must follow that enum: both the action text and fieldNames() pair
// these names with matrix rows by position.
const char* const rowNames[ToneModule::RowCount] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta"};
}  // namespace

ToneModule::ToneModule()
    : transferR_(65536),
      transferG_(65536),
      transferB_(65536),
      controls_(RowCount) {
    controls_.reset(0);
    controls_.connect([this](Control& sender) { sliderChanged(sender); },
                      [this](const Notification& notification) { textDidChange(notification); });
    // With all fields at 0 each factor is 1, so the tables start as the identity.
    buildTransfers();
}

void ToneModule::resetInspector() {
    controls_.reset(0);
    Module::resetInspector();
}

void ToneModule::buildTransfers() {
    double f[RowCount];
    for (int row = 0; row < RowCount; ++row) f[row] = SaturationModule::factorFor(controls_.value(row));
    // The first factor is for samples above the grey level, the second for the rest. With Red at
    // 100 and the others at 0, the pixel (120, 100, 80) has grey level 100; its red becomes 100 +
    // 4 × 20 = 180, while green and blue stay.
    SaturationModule::fillTransfer(transferR_.data(), f[Red], f[Cyan]);
    SaturationModule::fillTransfer(transferG_.data(), f[Green], f[Magenta]);
    SaturationModule::fillTransfer(transferB_.data(), f[Blue], f[Yellow]);
}

void ToneModule::parametersChanged(const void* sender) {
    buildTransfers();
    Module::parametersChanged(sender);
}

void ToneModule::processRowAt(int x, int y, int count) {
    // Used for source and destination alike, which must therefore agree in row stride and 3-byte
    // pixels.
    const size_t offset = static_cast<size_t>(y) * source()->bytesPerRow() + 3 * static_cast<size_t>(x);
    const uint8_t* from = source()->bitmapData() + offset;
    const uint8_t* const end = from + 3 * static_cast<size_t>(count);
    uint8_t* to = destination()->bitmapData() + offset;
    const uint8_t* const red = transferR_.data();
    const uint8_t* const green = transferG_.data();
    const uint8_t* const blue = transferB_.data();
    for (; from < end; from += 3, to += 3) {
        const unsigned r = from[0], g = from[1], b = from[2];
        // ((r + 2g + b) / 4) × 256: the table row of the pixel's luminance.
        const unsigned row = ((r + 2 * g + b) << 6) & ~0xFFu;
        // The channels share a row but not a factor, so the grey level itself can move: (120, 100,
        // 80) turned into (180, 100, 80) goes from 100 to 115.
        to[0] = red[row + r];
        to[1] = green[row + g];
        to[2] = blue[row + b];
    }
}

void ToneModule::textDidChange(const Notification&) {
    controls_.sliderFollowsField();
    parametersChanged(this);
}

void ToneModule::sliderChanged(Control& sender) {
    controls_.fieldFollowsSlider(sender);
    parametersChanged(&sender);
}

std::string ToneModule::lumoraActionRepresentation() const {
    ActionDescription text;
    text.actionTitle("Tone");
    text.compositing();
    text.intensity();
    text.moduleName("Tone");
    for (int row = 0; row < RowCount; ++row) text.number(rowNames[row], "%.4f", controls_.value(row) / 100);
    text.updateTime();
    return text.text();
}

Control* ToneModule::fieldControl() const { return controls_.fields().get(); }

std::vector<std::string> ToneModule::fieldNames() const {
    return std::vector<std::string>(rowNames, rowNames + RowCount);
}

