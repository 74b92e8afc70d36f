/*
 * Computes each output byte from a table indexed by the source byte and its blurred value. A
 * preview blurs ahead into blurViewBitmap_ in sourceChanged(), and processRowAt() reads it from
 * there. A commit goes through commitRows() instead, which blurs band by band and overwrites the
 * picture in place. The table must be filled before either runs.
 */
#include "engine/BlurTableModule.h"

#include <cmath>

#include "engine/BlurredRows.h"
#include "engine/CompactBitmap.h"
#include "platform/foundation/ThreadPool.h"

// There is one slider and field row for each parameter, in the same order; resetInspector() and
// fieldNames() rely on this.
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
    // The stored blur was made from the former picture, so it is dropped before the base class
    // passes the change on.
    giveUpStore(blurViewBitmap_);
    Module::currentBitmapChanged(sender);
}

void BlurTableModule::sourceChanged(const void* sender) {
    const int w = pixelsWide(), h = pixelsHigh();
    const Rect f = frame();
    // Without a source (the end of a commit) nothing is blurred, nor for a commit, which blurs
    // in bands as it goes (commitRows). A preview blurs what it shows of the picture, into the
    // same store while the size stays (as when the preview scrolls).
    if (!source() || source() == currentBitmap() || !currentBitmap()) {
        giveUpStore(blurViewBitmap_);
    } else {
        // processRowAt() uses the source's offsets in this store, so a store of another size
        // cannot be kept.
        if (!blurViewBitmap_ || blurViewBitmap_->pixelsWide() != w || blurViewBitmap_->pixelsHigh() != h) {
            giveUpStore(blurViewBitmap_);
            blurViewBitmap_ = previewStore(w, h);
        }
        blurViewBitmap_->setFrame(f);
        blurViewBitmap_->blitBlurredFromBitmap(*currentBitmap(), f, previewPool_);
    }
    // Called after the blur is ready, since the base class may start work that reads it.
    Module::sourceChanged(sender);
}

void BlurTableModule::moduleWillDeactivate() {
    Module::moduleWillDeactivate();
    giveUpStore(blurViewBitmap_);
}

void BlurTableModule::processRowAt(int x, int y, int count) {
    // The offset is used in source, blurred store and destination alike, so all three must share
    // one row length. It needs the store that sourceChanged() makes for a preview.
    const size_t offset = static_cast<size_t>(y) * source()->bytesPerRow() + 3 * static_cast<size_t>(x);
    applyTransfer(source()->bitmapData() + offset, blurViewBitmap_->bitmapData() + offset,
                  destination()->bitmapData() + offset, 3 * static_cast<size_t>(count));
}

void BlurTableModule::commitRows(ThreadPool& pool) {
    CompactBitmap& picture = *currentBitmap();
    // The band count must be the one forEachRange() uses for the same height, because the band
    // number it passes picks the entry in blurred.
    const int h = picture.pixelsHigh(), bands = pool.rangesFor(h);
    const size_t n = 3 * static_cast<size_t>(picture.pixelsWide());
    std::vector<BlurredRows> blurred;
    blurred.reserve(static_cast<size_t>(bands));
    // All bands are set up before the pool starts, while no row of the picture has been
    // overwritten yet.
    for (int i = 0; i < bands; ++i)
        blurred.emplace_back(picture, ThreadPool::rangeStart(h, bands, i), ThreadPool::rangeStart(h, bands, i + 1));
    pool.forEachRange(h, [&](int band, int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* row = picture.bitmapData() + static_cast<size_t>(y) * picture.bytesPerRow();
            // The blurred row is fetched before the call writes to the picture's row, and each
            // band asks for its rows from top to bottom.
            applyTransfer(row, blurred[static_cast<size_t>(band)].row(y), row, n);
        }
    });
}

// In place (commit) is safe: each output depends on its own input and the blurred value.
void BlurTableModule::applyTransfer(const uint8_t* from, const uint8_t* blurred, uint8_t* to, size_t n) const {
    const uint8_t* table = transfer_.data();
    // The source byte is the high half of the index: source 200 and blurred 100 read entry 200 ×
    // 256 + 100 = 51300. The table therefore needs 65536 entries.
    for (size_t i = 0; i < n; ++i) to[i] = table[static_cast<size_t>(from[i]) << 8 | blurred[i]];
}

Control* BlurTableModule::fieldControl() const { return controls_.fields().get(); }

std::vector<std::string> BlurTableModule::fieldNames() const {
    std::vector<std::string> names;
    for (const Parameter& parameter : parameters_) names.emplace_back(parameter.name);
    return names;
}

void BlurTableModule::sliderChanged(Control& sender) {
    // When the controls answer false, the parameters are not announced as changed and no
    // recalculation is started from here.
    if (controls_.fieldFollowsSlider(sender)) parametersChanged(&sender);
}

void BlurTableModule::textDidChange() {
    if (controls_.sliderFollowsField()) parametersChanged(this);
}

int64_t BlurTableModule::floorToInteger(double x) {
    constexpr double limit = 1152921504606846976.0;  // 2^60
    // NaN must be caught first: fmin and fmax ignore a NaN operand, so it would otherwise come out
    // as 2^60.
    if (std::isnan(x)) return 0;
    // Clamping before the cast keeps infinities and huge values within int64_t. floor rounds
    // towards minus infinity, so -0.5 gives -1.
    return static_cast<int64_t>(std::floor(std::fmax(-limit, std::fmin(limit, x))));
}
