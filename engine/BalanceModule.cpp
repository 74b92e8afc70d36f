#include "engine/BalanceModule.h"

#include <cmath>

#include "engine/ActionDescription.h"
#include "engine/BackgroundSlider.h"
#include "engine/CompactBitmap.h"
#include "export/QVBitmapRows.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/view/Graphics.h"
#include "platform/view/Matrix.h"
#include "toolkit/QVImageRaster.h"

namespace {

const char* const fieldKeys[2] = {"Amount", "Angle"};

const Raster* hueRing() {
    static const std::shared_ptr<const Raster> image = QVRasterForResource("HueRing", "tiff");
    return image.get();
}

// floor(push × 255 + 0.5) as an integer; beyond ±256 every table entry clamps alike, and NaN
// (from fields such as "1e999") moves nothing.
int offset(double push) {
    const double v = std::floor(push * 255 + 0.5);
    if (v >= 256) return 256;
    if (v <= -256) return -256;
    return std::isnan(v) ? 0 : static_cast<int>(v);
}

void fill(std::array<uint8_t, 256>& table, int offset) {
    for (int i = 0; i < 256; ++i) {
        const int v = i + offset;
        table[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

}  // namespace

double huePulse(double degrees) {
    // Folded as by repeated steps of 360 (360 itself stays), without looping on huge angles.
    if (degrees < 0) {
        degrees = std::fmod(degrees, 360);
        if (degrees < 0) degrees += 360;
    } else if (degrees > 360) {
        degrees = std::fmod(degrees, 360);
    }
    const double d = degrees > 180 ? 360 - degrees : degrees;
    if (d <= 60) return 1;
    if (d >= 120) return 0;
    return 1 - (d - 60) / 60;
}

BalanceModule::BalanceModule()
    : sliderMatrix_(std::make_shared<Matrix>(2, 1)),
      fieldMatrix_(std::make_shared<Matrix>(2, 1)),
      pointSlider_(std::make_shared<BackgroundSlider>(Rect(0, 0, 128, 128))) {
    pointSlider_->setRange(Rect(-25, -25, 50, 50));
    pointSlider_->backgroundCell()->setDelegate(this);
    sliderMatrix_->setAction([this](Control& sender) { sliderChanged(sender); });
    pointSlider_->setAction([this](Control& sender) { pointChanged(sender); });
    NotificationCenter::defaultCenter().addObserver(
        this, NSControlTextDidChangeNotification, fieldMatrix_.get(),
        [this](const Notification& notification) { textDidChange(notification); });
    BalanceModule::resetInspector();
}

BalanceModule::~BalanceModule() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The box may keep the controls a little longer than the tool.
    pointSlider_->backgroundCell()->setDelegate(nullptr);
    sliderMatrix_->setAction(nullptr);
    pointSlider_->setAction(nullptr);
}

void BalanceModule::parametersChanged(const void* sender) {
    const Pushes p = pushes();
    fill(redTransfer_, offset(p.red - p.luminance));
    fill(greenTransfer_, offset(p.green - p.luminance));
    fill(blueTransfer_, offset(p.blue - p.luminance));
    Module::parametersChanged(sender);
}

void BalanceModule::processRowAt(int x, int y, int count) {
    const size_t offset = static_cast<size_t>(y) * source()->bytesPerRow() + 3 * static_cast<size_t>(x);
    const uint8_t* from = source()->bitmapData() + offset;
    uint8_t* to = destination()->bitmapData() + offset;
    for (const uint8_t* end = from + 3 * static_cast<size_t>(count); from < end; from += 3, to += 3) {
        to[0] = redTransfer_[from[0]];
        to[1] = greenTransfer_[from[1]];
        to[2] = blueTransfer_[from[2]];
    }
}

void BalanceModule::resetInspector() {
    for (int row = 0; row < 2; ++row) {
        fieldMatrix_->cellAtRow(row, 0)->setStringValue("0.0");
        sliderMatrix_->cellAtRow(row, 0)->setDoubleValue(0);
    }
    pointSlider_->setXValue(0, 0);
    Module::resetInspector();
}

void BalanceModule::textDidChange(const Notification&) {
    if (Cell* slider = sliderMatrix_->cellAtRow(fieldMatrix_->selectedRow(), 0)) {
        slider->setDoubleValue(fieldMatrix_->doubleValue());
    }
    setPointFromFields();
    parametersChanged(this);
}

void BalanceModule::sliderChanged(Control& sender) {
    auto* sliders = dynamic_cast<Matrix*>(&sender);
    if (Cell* field = sliders ? fieldMatrix_->cellAtRow(sliders->selectedRow(), 0) : nullptr) {
        field->setStringValue(format("%.1f", sender.doubleValue()));
    }
    setPointFromFields();
    parametersChanged(this);
}

void BalanceModule::pointChanged(Control& sender) {
    const double x = pointSlider_->xValue(), y = pointSlider_->yValue();
    const double r = std::sqrt(x * x + y * y);
    const double theta = std::atan2(y, x) * 180 / M_PI;
    sliderMatrix_->cellAtRow(0, 0)->setDoubleValue(r);
    fieldMatrix_->cellAtRow(0, 0)->setStringValue(format("%.1f", r));
    sliderMatrix_->cellAtRow(1, 0)->setDoubleValue(theta);
    fieldMatrix_->cellAtRow(1, 0)->setStringValue(format("%.1f", theta));
    parametersChanged(&sender);
}

void BalanceModule::drawBackgroundForCell(BackgroundSliderCell&, Rect) {
    Graphics* graphics = Graphics::current();
    const Raster* ring = hueRing();
    if (!graphics || !ring) return;
    const Size s = pointSlider_->convertRectFromWindow(
        Rect(0, 0, static_cast<float>(ring->width), static_cast<float>(ring->height))).size;
    graphics->composite(*ring, Point{-s.width / 2, -s.height / 2});
}

std::string BalanceModule::lumoraActionRepresentation() const {
    const Pushes p = pushes();
    ActionDescription description;
    description.actionTitle("Balance");
    description.compositing();
    description.number("Cyan", "%.6f", p.luminance - p.red);
    description.intensity();
    description.bare("Luminosity", "0");
    description.number("Magenta", "%.6f", p.luminance - p.green);
    description.moduleName("ColorEnlarger");
    description.updateTime();
    description.number("Yellow", "%.6f", p.luminance - p.blue);
    return description.text();
}

Control* BalanceModule::fieldControl() const { return fieldMatrix_.get(); }

std::vector<std::string> BalanceModule::fieldNames() const {
    return {std::begin(fieldKeys), std::end(fieldKeys)};
}

BalanceModule::Pushes BalanceModule::pushes() const {
    const double a = field(0) / 100, h = field(1);
    Pushes p;
    p.red = huePulse(h) * a;
    p.green = huePulse(h - 120) * a;
    p.blue = huePulse(h - 240) * a;
    p.luminance = p.red * QVWeightR / 256 + p.green * QVWeightG / 256 + p.blue * QVWeightB / 256;
    return p;
}

double BalanceModule::field(int row) const { return fieldMatrix_->cellAtRow(row, 0)->doubleValue(); }

void BalanceModule::setPointFromFields() {
    const double a = field(0), h = field(1);
    const double pi = 4 * std::atan(1.0);
    pointSlider_->setXValue(a * std::cos(h * pi / 180), a * std::sin(h * pi / 180));
}
