#include "engine/ToneModule.h"

#include "engine/ActionDescription.h"
#include "engine/CompactBitmap.h"
#include "engine/SaturationModule.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/view/Matrix.h"

namespace {
const char* const rowNames[ToneModule::RowCount] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta"};
}  // namespace

ToneModule::ToneModule()
    : transferR_(65536),
      transferG_(65536),
      transferB_(65536),
      sliderMatrix_(std::make_shared<Matrix>(RowCount, 1)),
      fieldMatrix_(std::make_shared<Matrix>(RowCount, 1)) {
    for (int row = 0; row < RowCount; ++row) {
        sliderMatrix_->cellAtRow(row, 0)->setTag(row);
        sliderMatrix_->cellAtRow(row, 0)->setDoubleValue(0);
        fieldMatrix_->cellAtRow(row, 0)->setTag(row);
        fieldMatrix_->cellAtRow(row, 0)->setStringValue("0.0");
    }
    sliderMatrix_->setAction([this](Control& sender) { sliderChanged(sender); });
    NotificationCenter::defaultCenter().addObserver(
        this, NSControlTextDidChangeNotification, fieldMatrix_.get(),
        [this](const Notification& notification) { textDidChange(notification); });
    buildTransfers();
}

// A box may keep the controls alive a little longer; they must not call back into a dead tool.
ToneModule::~ToneModule() {
    NotificationCenter::defaultCenter().removeObserver(this);
    sliderMatrix_->setAction(nullptr);
}

void ToneModule::resetInspector() {
    for (int row = 0; row < RowCount; ++row) {
        fieldMatrix_->cellAtRow(row, 0)->setStringValue("0.0");
        sliderMatrix_->cellAtRow(row, 0)->setDoubleValue(0);
    }
    Module::resetInspector();
}

double ToneModule::fieldValue(int row) const { return fieldMatrix_->cellAtRow(row, 0)->doubleValue(); }

void ToneModule::buildTransfers() {
    double f[RowCount];
    for (int row = 0; row < RowCount; ++row) f[row] = SaturationModule::factorFor(fieldValue(row));
    SaturationModule::fillTransfer(transferR_.data(), f[Red], f[Cyan]);
    SaturationModule::fillTransfer(transferG_.data(), f[Green], f[Magenta]);
    SaturationModule::fillTransfer(transferB_.data(), f[Blue], f[Yellow]);
}

void ToneModule::parametersChanged(const void* sender) {
    buildTransfers();
    Module::parametersChanged(sender);
}

void ToneModule::processRowAt(int x, int y, int count) {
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
        to[0] = red[row + r];
        to[1] = green[row + g];
        to[2] = blue[row + b];
    }
}

void ToneModule::textDidChange(const Notification&) {
    const int row = fieldMatrix_->selectedRow();
    if (Cell* slider = sliderMatrix_->cellAtRow(row, 0)) slider->setDoubleValue(fieldValue(row));
    parametersChanged(this);
}

void ToneModule::sliderChanged(Control& sender) {
    const int row = sliderMatrix_->selectedRow();
    if (Cell* field = fieldMatrix_->cellAtRow(row, 0))
        field->setStringValue(format("%.1f", sliderMatrix_->cellAtRow(row, 0)->doubleValue()));
    parametersChanged(&sender);
}

std::string ToneModule::lumoraActionRepresentation() const {
    ActionDescription text;
    text.actionTitle("Tone");
    text.compositing();
    text.intensity();
    text.moduleName("Tone");
    for (int row = 0; row < RowCount; ++row) text.number(rowNames[row], "%.4f", fieldValue(row) / 100);
    text.updateTime();
    return text.text();
}

Control* ToneModule::fieldControl() const { return fieldMatrix_.get(); }

std::vector<std::string> ToneModule::fieldNames() const {
    return std::vector<std::string>(rowNames, rowNames + RowCount);
}

