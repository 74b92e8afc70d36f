#include "engine/LevelsModule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ActionDescription.h"
#include "engine/CompactBitmap.h"
#include "numeric/QVCatmullRomSpline.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/view/Matrix.h"

namespace {
const char* const fieldName[5] = {"Mark0", "Mark1", "Mark2", "Mark3", "Mark4"};
// Room for the design area of the view (256 × 110) and a little margin.
const Rect levelsViewFrame(0, 0, 264, 114);
}  // namespace

LevelsModule::LevelsModule()
    : fieldMatrix_(std::make_shared<Matrix>(1, 5)),
      levelsView_(std::make_shared<LevelsView>(levelsViewFrame)) {
    levelsView_->setDelegate(this);
    showMarksInFields();
    buildTransfer();
    NotificationCenter::defaultCenter().addObserver(this, NSControlTextDidChangeNotification,
                                                    fieldMatrix_.get(),
                                                    [this](const Notification&) { textDidChange(); });
}

LevelsModule::~LevelsModule() {
    NotificationCenter::defaultCenter().removeObserver(this);
    levelsView_->setDelegate(nullptr);
}

void LevelsModule::resetInspector() {
    levelsView_->resetMarkPoints();
    showMarksInFields();
    Module::resetInspector();
}

void LevelsModule::currentBitmapChanged(const void* sender) {
    const std::shared_ptr<CompactBitmap>& bitmap = currentBitmap();
    if (!bitmap) {
        levelsView_->resetHistogram();
        return;
    }
    const std::array<uint64_t, 256> counts = bitmap->sampleCounts();
    LevelsView::Histogram bins;
    // A store may hold a billion pixels, more samples than a bin holds: a full bin stays full.
    for (int i = 0; i < 256; ++i) bins[i] = static_cast<int32_t>(std::min<uint64_t>(counts[i], INT32_MAX));
    levelsView_->setHistogram(bins);
    Module::currentBitmapChanged(sender);
}

void LevelsModule::parametersChanged(const void* sender) {
    buildTransfer();
    Module::parametersChanged(sender);
}

void LevelsModule::processRowAt(int x, int y, int count) {
    const size_t offset = static_cast<size_t>(y) * source()->bytesPerRow() + 3 * static_cast<size_t>(x);
    const uint8_t* from = source()->bitmapData() + offset;
    uint8_t* to = destination()->bitmapData() + offset;
    for (size_t i = 0, n = 3 * static_cast<size_t>(count); i < n; ++i) to[i] = transfer_[from[i]];
}

void LevelsModule::textDidChange() {
    for (int i = 0; i < 5; ++i)
        levelsView_->setMarkPoint(i, fieldMatrix_->cellAtRow(0, i)->doubleValue() / 100.0);
    levelsView_->adjustMarkPoints();
    // The fields keep the typed text even where the marks were moved into order.
    parametersChanged(this);
}

void LevelsModule::levelValuesUpdated(const LevelsView* sender) {
    showMarksInFields();
    parametersChanged(sender);
}

std::string LevelsModule::lumoraActionRepresentation() const {
    ActionDescription description;
    description.actionTitle("Levels");
    description.compositing();
    description.openBlock("Curve");
    for (int i = 0; i < 5; ++i) {
        description.blockQuoted(format("Coordinate%d", i + 1),
                                ActionDescription::formatNumber("%.3f", levelsView_->markPoint(i)) +
                                    " " + ActionDescription::formatNumber("%.3f", i / 4.0));
    }
    description.blockBare("Dimension", "2", false);
    description.blockBare("SplineClass", "QVCatmullRomSpline", false);
    description.closeBlock();
    description.intensity();
    description.moduleName("CorrectionCurve");
    description.updateTime();
    return description.text();
}

Control* LevelsModule::fieldControl() const { return fieldMatrix_.get(); }

std::vector<std::string> LevelsModule::fieldNames() const {
    return std::vector<std::string>(std::begin(fieldName), std::end(fieldName));
}

// The curve through (mark i, i / 4) sampled at the 256 input levels. It holds its end values
// outside the marks: inputs at or below the black point give 0, at or above the white point 255.
void LevelsModule::buildTransfer() {
    auto spline = QVConstantSpline::initDimension<QVCatmullRomSpline>(2);
    for (int i = 0; i < 5; ++i) {
        const double sample[2] = {levelsView_->markPoint(i), i / 4.0};
        spline->addSample(sample);
    }
    for (int i = 0; i < 256; ++i) {
        double vector[2] = {i / 255.0, 0};
        spline->getVector(vector);
        // Clamped as a double: a curve through far-off typed marks may give any value or NaN.
        const double v = std::floor(vector[1] * 255.0 + 0.5);
        transfer_[i] = static_cast<uint8_t>(v > 255 ? 255 : (v >= 0 ? v : 0));
    }
}

void LevelsModule::showMarksInFields() {
    for (int i = 0; i < 5; ++i)
        fieldMatrix_->cellAtRow(0, i)->setStringValue(format("%.1f", levelsView_->markPoint(i) * 100));
}
