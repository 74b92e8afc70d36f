/*
 * Adjusts brightness, contrast and midtone by sending each sample through a table of 256 entries.
 * The fields are the source of the values: moving a slider or the point writes the fields first,
 * typing in a field updates the sliders and the point, and all three ways end in
 * parametersChanged(), which rebuilds the table that processRowAt() reads. Separately, a change of
 * picture marks the clipping hints as owed, and they are counted when the background of the point
 * slider is next drawn.
 */
#include "engine/BrightnessModule.h"

#include <cmath>

#include "engine/ActionDescription.h"
#include "engine/BackgroundSlider.h"
#include "engine/CompactBitmap.h"
#include "platform/image/Color.h"
#include "platform/view/Graphics.h"
#include "toolkit/QVImageRaster.h"

namespace {

const char* const fieldKeys[3] = {"Brightness", "Contrast", "Midtone"};

// The colour of the wedge, made once.
const Graphics::Color& cutColor() {
    static const Graphics::Color color = [] {
        Graphics::Color c;
        Color::scrollBarColor()
            .blendedColorWithFraction(0.1f, Color::whiteColor())
            .getRed(&c.red, &c.green, &c.blue, &c.alpha);
        return c;
    }();
    return color;
}

const Raster* cross() {
    // The static pointer keeps the image alive, so the bare pointer returned stays valid; it may
    // be null, which drawBackgroundForCell() checks.
    static const std::shared_ptr<const Raster> image = QVRasterForResource("Cross", "tiff");
    return image.get();
}

// floor(v + 0.5) clamped to 0 … 255; NaN (from fields such as "1e999") gives 0.
uint8_t sample(double v) {
    v = std::floor(v + 0.5);
    // Both comparisons are false for NaN, so it falls through to 0, and the cast sees only values
    // from 1 to 254.
    return v >= 255 ? 255 : (v > 0 ? static_cast<uint8_t>(v) : 0);
}

}  // namespace

BrightnessModule::BrightnessModule()
    : controls_(3), pointSlider_(std::make_shared<BackgroundSlider>(Rect(0, 0, 150, 150))) {
    pointSlider_->setRange(Rect(-50, -50, 100, 100));
    pointSlider_->backgroundCell()->setDelegate(this);
    controls_.connect([this](Control& sender) { sliderChanged(sender); },
                      [this](const Notification& notification) { textDidChange(notification); });
    pointSlider_->setAction([this](Control& sender) { pointChanged(sender); });
    BrightnessModule::resetInspector();
}

BrightnessModule::~BrightnessModule() {
    // The box may keep the point slider a little longer than the tool.
    pointSlider_->backgroundCell()->setDelegate(nullptr);
    // The action captures a bare this, so it must not stay in a slider that outlives the tool.
    pointSlider_->setAction(nullptr);
}

void BrightnessModule::parametersChanged(const void* sender) {
    double b = controls_.value(0) / 100, c = controls_.value(1) / 100, m = controls_.value(2) / 100;
    // The cap keeps the slope k finite: 0.95 gives 1 / 0.05 = 20. At the lower limit of −1 the
    // slope is 0 and each sample starts from mid-grey.
    if (c > 0.95) c = 0.95;
    if (c < -1.0) c = -1.0;
    const double k = c > 0 ? 1 / (1 - c) : 1 + c;
    for (int i = 0; i < 256; ++i) {
        const double x = k * (i / 255.0 - 0.5) + 0.5;
        // The midtone term is 0 at x = 0 and x = 1 and greatest at 0.5, so it bends the middle and
        // holds the ends. With contrast 50, brightness 10 and midtone 0, k is 2 and sample 100
        // becomes 72.5 + 25.5 = 98.
        transfer_[i] = sample(255 * (x + m * (x - x * x) + b));
    }
    Module::parametersChanged(sender);
}

void BrightnessModule::currentBitmapChanged(const void* sender) {
    // Set before display(), because drawing calls cutoff(), which would otherwise return the hints
    // of the previous picture. Without a bitmap the old hints stay.
    if (currentBitmap()) cutoffOwed_ = true;
    pointSlider_->display();
    Module::currentBitmapChanged(sender);
}

const std::array<Point, 11>& BrightnessModule::cutoff() const {
    const std::shared_ptr<CompactBitmap>& picture = currentBitmap();
    if (!cutoffOwed_ || !picture) return cutoff_;
    cutoffOwed_ = false;
    const std::array<uint64_t, 256> h = picture->sampleCounts();
    const uint64_t total = 3 * static_cast<uint64_t>(picture->pixelsWide()) * static_cast<uint64_t>(picture->pixelsHigh());
    double low[11] = {}, high[11] = {};
    uint64_t prev = 0;
    for (int j = 0; j < 256; ++j) {
        const uint64_t cum = prev + h[j];
        for (int l = 0; l <= 10; ++l) {
            const uint64_t t = total * l / 100, t2 = total * (100 - l) / 100;
            // The running count passes each threshold at one value of j, so each entry is set at
            // most once, though one value may serve several percentiles. For l = 0 these are the
            // darkest and the brightest value present.
            if (cum > t && prev <= t) low[l] = j / 255.0;
            if (cum >= t2 && prev < t2) high[l] = j / 255.0;
        }
        prev = cum;
    }
    for (int l = 0; l <= 10; ++l) {
        // Darkest 51 and brightest 204 give 0.2 and 0.8, hence the point (40, 0); a picture using
        // the full range gives (0, 0).
        cutoff_[l] = Point{static_cast<float>(100 * (1 + low[l] - high[l])),
                           static_cast<float>(50 * (1 - low[l] - high[l]))};
    }
    return cutoff_;
}

void BrightnessModule::processRowAt(int x, int y, int count) {
    // The one offset serves both stores, so source and destination must have the same row length.
    const size_t offset = static_cast<size_t>(y) * source()->bytesPerRow() + 3 * static_cast<size_t>(x);
    const uint8_t* from = source()->bitmapData() + offset;
    uint8_t* to = destination()->bitmapData() + offset;
    for (size_t i = 0, n = 3 * static_cast<size_t>(count); i < n; ++i) to[i] = transfer_[from[i]];
}

void BrightnessModule::resetInspector() {
    controls_.reset(0);
    pointSlider_->setXValue(0, 0);
    Module::resetInspector();
}

void BrightnessModule::textDidChange(const Notification&) {
    controls_.sliderFollowsField();
    setPointFromFields();
    parametersChanged(this);
}

void BrightnessModule::sliderChanged(Control& sender) {
    controls_.fieldFollowsSlider(sender);
    setPointFromFields();
    parametersChanged(&sender);
}

void BrightnessModule::pointChanged(Control& sender) {
    const double y = pointSlider_->yValue(), x = pointSlider_->xValue();
    // The point already stands at the new place, so only the rows are written; the midtone row is
    // untouched.
    controls_.setRow(0, y);
    controls_.setRow(1, x);
    parametersChanged(&sender);
}

void BrightnessModule::drawBackgroundForCell(BackgroundSliderCell&, Rect) {
    Graphics* graphics = Graphics::current();
    if (!graphics || !currentBitmap()) return;
    const Raster* marker = cross();
    // The marker's size is converted to the slider's coordinates so that half of it can be
    // subtracted below to centre it on a hint point.
    const Size s = marker ? pointSlider_->convertRectFromWindow(
                                Rect(0, 0, static_cast<float>(marker->width),
                                     static_cast<float>(marker->height))).size
                          : Size{};
    const std::array<Point, 11>& cutoff = this->cutoff();
    const Point tip = cutoff[0];
    graphics->setColor(cutColor());
    graphics->moveTo(tip);
    // Both edges leave the tip at 45 degrees towards lower contrast: a tip at (0, 0) has corners
    // (−100, 100) and (−100, −100).
    graphics->lineTo(Point{tip.x - 100, tip.y + 100});
    graphics->lineTo(Point{tip.x - 100, tip.y - 100});
    graphics->closePath();
    graphics->fill();

    graphics->setColor(Graphics::Color{2.0f / 3, 2.0f / 3, 2.0f / 3, 1});  // light grey
    graphics->setLineWidth(0);
    graphics->moveTo(cutoff[0]);
    for (int l = 1; l <= 10; ++l) graphics->lineTo(cutoff[l]);
    graphics->stroke();

    if (!marker) return;
    for (int l : {0, 5, 10}) {
        graphics->composite(*marker, Point{cutoff[l].x - s.width / 2, cutoff[l].y - s.height / 2});
    }
}

std::string BrightnessModule::lumoraActionRepresentation() const {
    ActionDescription description;
    description.actionTitle("Brightness");
    // Written as a fraction, not in percent: 25 in the field becomes 0.250000.
    description.number("Brightness", "%.6f", controls_.value(0) / 100);
    description.compositing();
    description.number("Contrast", "%.6f", controls_.value(1) / 100);
    description.intensity();
    description.number("Midtone", "%.6f", controls_.value(2) / 100);
    description.moduleName("Brightness");
    description.updateTime();
    return description.text();
}

Control* BrightnessModule::fieldControl() const { return controls_.fields().get(); }

std::vector<std::string> BrightnessModule::fieldNames() const {
    return {std::begin(fieldKeys), std::end(fieldKeys)};
}

// Contrast is the x value and brightness the y value, the reverse of the row order.
void BrightnessModule::setPointFromFields() { pointSlider_->setXValue(controls_.value(1), controls_.value(0)); }
