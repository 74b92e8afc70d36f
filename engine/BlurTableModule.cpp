#include "engine/BlurTableModule.h"

#include <cmath>

#include "engine/BlurredRows.h"
#include "engine/CompactBitmap.h"
#include "platform/foundation/ThreadPool.h"

BlurTableModule::BlurTableModule(std::span<const Parameter> parameters)
    : parameters_(parameters), controls_(static_cast<int>(parameters.size())) {
    controls_.connect([this](Control& sender) { sliderChanged(sender); },
                      [this](const Notification&) { textDidChange(); });
}

void BlurTableModule::resetInspector() {
    for (int row = 0; row < static_cast<int>(parameters_.size()); ++row) {
        controls_.setRow(row, parameters_[row].defaultValue);
    }
    Module::resetInspector();
}

void BlurTableModule::currentBitmapChanged(const void* sender) {
    releaseBlurredCopies();
    blurOwed_ = currentBitmap() != nullptr;
    Module::currentBitmapChanged(sender);
}

const std::shared_ptr<CompactBitmap>& BlurTableModule::blurBitmap() const {
    if (blurOwed_ && currentBitmap()) {
        blurBitmap_ = currentBitmap()->copy();
        blurBitmap_->performGaussianBlur(2);
    }
    blurOwed_ = false;
    return blurBitmap_;
}

void BlurTableModule::sourceChanged(const void* sender) {
    const int w = pixelsWide(), h = pixelsHigh();
    const Rect f = frame();
    // Without a source (the end of a commit) nothing is cut; a commit of a picture not blurred
    // yet blurs in bands (commitRows).
    const bool blurInBands = source() == currentBitmap() && blurOwed_;
    if (!source() || blurInBands || !blurBitmap()) {
        blurViewBitmap_.reset();
    } else {
        // The whole picture at 1:1. In commit the source is the picture itself; in preview it is
        // a cut in the picture's frame coordinates, which is the picture only where that frame is
        // its pixel grid (not for a picture whose size in points differs, e.g. at 144 dpi).
        const bool wholeAtOneToOne =
            blurBitmap_->pixelsWide() == w && blurBitmap_->pixelsHigh() == h &&
            f == Rect(0, 0, static_cast<float>(w), static_cast<float>(h)) &&
            (source() == currentBitmap() || blurBitmap_->frame() == f);
        // Otherwise the same cut the framework makes of the current bitmap for the source,
        // into the same store while the size stays (as when the preview scrolls).
        const bool reusable = blurViewBitmap_ && blurViewBitmap_ != blurBitmap_ &&
                              blurViewBitmap_->pixelsWide() == w && blurViewBitmap_->pixelsHigh() == h;
        if (wholeAtOneToOne) {
            blurViewBitmap_ = blurBitmap_;
        } else if (reusable) {
            blurViewBitmap_->setFrame(f);
            blurViewBitmap_->blitFromBitmap(*blurBitmap_, f);
        } else {
            blurViewBitmap_ = blurBitmap_->cutFromRect(f, w, h);
        }
    }
    Module::sourceChanged(sender);
}

void BlurTableModule::moduleWillDeactivate() {
    Module::moduleWillDeactivate();
    releaseBlurredCopies();
}

void BlurTableModule::processRowAt(int x, int y, int count) {
    const size_t offset = static_cast<size_t>(y) * source()->bytesPerRow() + 3 * static_cast<size_t>(x);
    applyTransfer(source()->bitmapData() + offset, blurViewBitmap_->bitmapData() + offset,
                  destination()->bitmapData() + offset, 3 * static_cast<size_t>(count));
}

void BlurTableModule::commitRows(ThreadPool& pool) {
    if (blurViewBitmap_) {
        Module::commitRows(pool);
        return;
    }
    CompactBitmap& picture = *currentBitmap();
    const int h = picture.pixelsHigh(), bands = pool.rangesFor(h);
    const size_t n = 3 * static_cast<size_t>(picture.pixelsWide());
    std::vector<BlurredRows> blurred;
    blurred.reserve(static_cast<size_t>(bands));
    for (int i = 0; i < bands; ++i)
        blurred.emplace_back(picture, ThreadPool::rangeStart(h, bands, i), ThreadPool::rangeStart(h, bands, i + 1));
    pool.forEachRange(h, [&](int band, int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* row = picture.bitmapData() + static_cast<size_t>(y) * picture.bytesPerRow();
            applyTransfer(row, blurred[static_cast<size_t>(band)].row(y), row, n);
        }
    });
}

// In place (commit) is safe: each output depends on its own input and the blurred value.
void BlurTableModule::applyTransfer(const uint8_t* from, const uint8_t* blurred, uint8_t* to, size_t n) const {
    const uint8_t* table = transfer_.data();
    for (size_t i = 0; i < n; ++i) to[i] = table[static_cast<size_t>(from[i]) << 8 | blurred[i]];
}

Control* BlurTableModule::fieldControl() const { return controls_.fields().get(); }

std::vector<std::string> BlurTableModule::fieldNames() const {
    std::vector<std::string> names;
    for (const Parameter& parameter : parameters_) names.emplace_back(parameter.name);
    return names;
}

void BlurTableModule::sliderChanged(Control& sender) {
    if (controls_.fieldFollowsSlider(sender)) parametersChanged(&sender);
}

void BlurTableModule::textDidChange() {
    if (controls_.sliderFollowsField()) parametersChanged(this);
}

int64_t BlurTableModule::floorToInteger(double x) {
    constexpr double limit = 1152921504606846976.0;  // 2^60
    if (std::isnan(x)) return 0;
    return static_cast<int64_t>(std::floor(std::fmax(-limit, std::fmin(limit, x))));
}

void BlurTableModule::releaseBlurredCopies() {
    blurOwed_ = false;
    blurBitmap_.reset();
    blurViewBitmap_.reset();
}
