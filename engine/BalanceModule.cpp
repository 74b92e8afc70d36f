/*
 * Turns an amount and an angle into three lookup tables, one per channel, and maps each pixel
 * through them. The fields hold the setting: pushes() reads them, parametersChanged() fills the
 * tables and processRowAt() applies them. A change in a slider, a field or the point slider first
 * brings the other controls into step and then calls parametersChanged().
 */
#include "engine/BalanceModule.h"

#include <cmath>

#include "engine/ActionDescription.h"
#include "engine/BackgroundSlider.h"
#include "engine/CompactBitmap.h"
#include "export/QVBitmapRows.h"
#include "platform/view/Graphics.h"
#include "toolkit/QVImageRaster.h"

namespace {

const char* const fieldKeys[2] = {"Amount", "Angle"};

const Raster* hueRing() {
    // Loaded at the first call and kept for the life of the process.
    static const std::shared_ptr<const Raster> image = QVRasterForResource("HueRing", "tiff");
    return image.get();
}

// floor(push × 255 + 0.5) as an integer; beyond ±256 every table entry clamps alike, and NaN
// (from fields such as "1e999") moves nothing.
int offset(double push) {
    // Halves round upwards: a push of 0.5 gives 128, one of -0.5 gives -127.
    const double v = std::floor(push * 255 + 0.5);
    // The limits are tested before the cast, because converting a double outside the range of int
    // is undefined. NaN fails both tests and reaches the last line.
    if (v >= 256) return 256;
    if (v <= -256) return -256;
    return std::isnan(v) ? 0 : static_cast<int>(v);
}

// Saturates instead of wrapping: with offset 26, entry 240 becomes 255 and entry 10 becomes 36.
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
        // fmod keeps the sign, so -30 stays -30 and becomes 330 below, which lies 30° from the hue
        // and weighs 1. An infinite angle becomes NaN here and is returned as NaN, which offset()
        // turns into 0.
        degrees = std::fmod(degrees, 360);
        if (degrees < 0) degrees += 360;
    } else if (degrees > 360) {
        degrees = std::fmod(degrees, 360);
    }
    const double d = degrees > 180 ? 360 - degrees : degrees;
    if (d <= 60) return 1;
    if (d >= 120) return 0;
    // At 90° this gives 1 - 30 / 60 = 0.5.
    return 1 - (d - 60) / 60;
}

BalanceModule::BalanceModule()
    : controls_(2), pointSlider_(std::make_shared<BackgroundSlider>(Rect(0, 0, 128, 128))) {
    pointSlider_->setRange(Rect(-25, -25, 50, 50));
    pointSlider_->backgroundCell()->setDelegate(this);
    controls_.connect([this](Control& sender) { sliderChanged(sender); },
                      [this](const Notification& notification) { textDidChange(notification); });
    pointSlider_->setAction([this](Control& sender) { pointChanged(sender); });
    // Comes last because it writes to the controls and the point slider set up above.
    BalanceModule::resetInspector();
}

BalanceModule::~BalanceModule() {
    // The box may keep the point slider a little longer than the tool.
    pointSlider_->backgroundCell()->setDelegate(nullptr);
    // The action captures this, so it must not outlive the tool.
    pointSlider_->setAction(nullptr);
}

void BalanceModule::parametersChanged(const void* sender) {
    // The tables are filled before the base class is told, so that work it starts finds the new
    // values.
    const Pushes p = pushes();
    fill(redTransfer_, offset(p.red - p.luminance));
    fill(greenTransfer_, offset(p.green - p.luminance));
    fill(blueTransfer_, offset(p.blue - p.luminance));
    Module::parametersChanged(sender);
}

void BalanceModule::processRowAt(int x, int y, int count) {
    // One byte offset serves both bitmaps, so source and destination must have the same row length
    // in bytes, with three bytes to a pixel.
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
    controls_.reset(0);
    pointSlider_->setXValue(0, 0);
    Module::resetInspector();
}

void BalanceModule::textDidChange(const Notification&) {
    controls_.sliderFollowsField();
    setPointFromFields();
    parametersChanged(this);
}

void BalanceModule::sliderChanged(Control& sender) {
    controls_.fieldFollowsSlider(sender);
    setPointFromFields();
    parametersChanged(this);
}

// The point already shows the new setting, so just the two rows are written. atan2 answers in -180
// … 180: the point (0, -25) gives amount 25 and angle -90, which huePulse() folds to 270. In the
// corners of the range the amount reaches about 35.4.
void BalanceModule::pointChanged(Control& sender) {
    const double x = pointSlider_->xValue(), y = pointSlider_->yValue();
    const double r = std::sqrt(x * x + y * y);
    const double theta = std::atan2(y, x) * 180 / M_PI;
    controls_.setRow(0, r);
    controls_.setRow(1, theta);
    parametersChanged(&sender);
}

void BalanceModule::drawBackgroundForCell(BackgroundSliderCell&, Rect) {
    Graphics* graphics = Graphics::current();
    const Raster* ring = hueRing();
    if (!graphics || !ring) return;
    // Converting the size from window units to the slider's value range keeps the ring at its own
    // size on screen. Half of it is then taken off each way to centre the ring on the origin,
    // where the amount is zero.
    const Size s = pointSlider_->convertRectFromWindow(
        Rect(0, 0, static_cast<float>(ring->width), static_cast<float>(ring->height))).size;
    graphics->composite(*ring, Point{-s.width / 2, -s.height / 2});
}

std::string BalanceModule::lumoraActionRepresentation() const {
    const Pushes p = pushes();
    ActionDescription description;
    description.actionTitle("Balance");
    description.compositing();
    // Cyan, magenta and yellow are the opposites of red, green and blue, so the differences have
    // the reverse sign of those in parametersChanged(). They are written unrounded.
    description.number("Cyan", "%.6f", p.luminance - p.red);
    description.intensity();
    description.bare("Luminosity", "0");
    description.number("Magenta", "%.6f", p.luminance - p.green);
    description.moduleName("ColorEnlarger");
    description.updateTime();
    description.number("Yellow", "%.6f", p.luminance - p.blue);
    return description.text();
}

Control* BalanceModule::fieldControl() const { return controls_.fields().get(); }

std::vector<std::string> BalanceModule::fieldNames() const {
    return {std::begin(fieldKeys), std::end(fieldKeys)};
}

// With amount 50 and angle 0, red is 0.5, while green and blue lie 120° away and are 0. The
// luminance is then 0.5 × QVWeightR / 256, and taking it off each channel raises red and lowers
// the other two. At 60° red and green are pushed alike.
BalanceModule::Pushes BalanceModule::pushes() const {
    const double a = controls_.value(0) / 100, h = controls_.value(1);
    Pushes p;
    p.red = huePulse(h) * a;
    p.green = huePulse(h - 120) * a;
    p.blue = huePulse(h - 240) * a;
    p.luminance = p.red * QVWeightR / 256 + p.green * QVWeightG / 256 + p.blue * QVWeightB / 256;
    return p;
}

// The inverse of pointChanged(): amount 10 at 90° puts the point at (0, 10).
void BalanceModule::setPointFromFields() {
    const double a = controls_.value(0), h = controls_.value(1);
    const double pi = 4 * std::atan(1.0);
    pointSlider_->setXValue(a * std::cos(h * pi / 180), a * std::sin(h * pi / 180));
}
