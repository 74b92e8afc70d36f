/*
 * Requests that would draw nothing are dropped here, and the rest go to the render methods of a
 * back end, which so receives no empty rectangle, path or text. Coordinates are passed on as
 * given, with the transform left in state() for the back end to apply; composite() alone
 * transforms its point first. The current context is one pointer for the whole process, not one
 * per thread, and nested Focus objects have to end in the reverse of the order they began.
 */
#include "platform/view/Graphics.h"

#include "platform/view/DisplayTransform.h"

namespace {
Graphics* currentGraphics = nullptr;
}

Graphics::Focus::Focus(Graphics& graphics) : previous_(currentGraphics) {
    currentGraphics = &graphics;
}

Graphics::Focus::~Focus() { currentGraphics = previous_; }

Graphics::~Graphics() {
    // Destroying some other context must not end the drawing in progress, hence the comparison.
    if (currentGraphics == this) currentGraphics = nullptr;
}

Graphics* Graphics::current() { return currentGraphics; }

void Graphics::setColor(float red, float green, float blue, float alpha) {
    state_.color = {red, green, blue, alpha};
}

void Graphics::setFont(const std::string& name, float size) { state_.font = {name, size}; }

void Graphics::fillRect(Rect rect) {
    if (rect.isEmpty()) return;
    renderRect(rect);
}

void Graphics::frameRect(Rect rect) {
    if (rect.isEmpty()) return;
    const float x = rect.minX(), y = rect.minY(), w = rect.width(), h = rect.height();
    if (w <= 2 || h <= 2) {  // nothing left inside the border
        renderRect(rect);
        return;
    }
    // The sides leave out the corner units, so no spot is painted twice, which would show with a
    // translucent colour. A 10 by 6 rectangle at 0, 0 gets rows at y 0 and 5 and sides 4 high from
    // y 1.
    renderRect({x, y, w, 1});
    renderRect({x, y + h - 1, w, 1});
    renderRect({x, y + 1, 1, h - 2});
    renderRect({x + w - 1, y + 1, 1, h - 2});
}

void Graphics::moveTo(Point p) {
    path_.push_back({PathElement::MoveTo, p});
    hasCurrentPoint_ = true;
    subpathStart_ = p;
}

void Graphics::lineTo(Point p) {
    if (!hasCurrentPoint_) return;
    path_.push_back({PathElement::LineTo, p});
}

void Graphics::closePath() {
    if (!hasCurrentPoint_) return;
    // The current point stays set, so a line may follow a close without a new moveTo().
    path_.push_back({PathElement::ClosePath, subpathStart_});
}

void Graphics::fill() {
    if (!path_.empty()) renderFill(path_);
    path_.clear();
    hasCurrentPoint_ = false;
}

void Graphics::stroke() {
    if (!path_.empty()) renderStroke(path_);
    path_.clear();
    hasCurrentPoint_ = false;
}

void Graphics::composite(const Raster& raster, Point at) {
    if (raster.width <= 0 || raster.height <= 0 ||
        raster.pixels.size() < static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4)
        return;
    renderComposite(raster, state_.transform.apply(at));
}

void Graphics::drawBitmap(Rect rect, const uint8_t* pixels, int width, int height, int bytesPerRow) {
    // The product is taken in 64 bits so that a large width cannot overflow the test. Once it
    // passes, 3 * width is known to fit an int, as bytesPerRow is no smaller.
    if (!pixels || width <= 0 || height <= 0 || bytesPerRow < static_cast<int64_t>(width) * 3 || rect.isEmpty()) return;
    if (state_.displayTransform) {
        // Kept between drawings, so a redraw of the same size allocates nothing.
        thread_local Data converted;
        const int rowBytes = 3 * width;
        converted.resize(size_t(rowBytes) * size_t(height));
        state_.displayTransform->apply(pixels, bytesPerRow, converted.data(), rowBytes, width, height);
        // The buffer is overwritten by the next converted drawing on this thread, so a back end
        // that needs the pixels after renderBitmap() returns must copy them.
        renderBitmap(rect, converted.data(), width, height, rowBytes);
        return;
    }
    renderBitmap(rect, pixels, width, height, bytesPerRow);
}

void Graphics::showText(const std::string& text, Point at) {
    if (text.empty()) return;
    renderText(text, at);
}

// The path is not part of the state: one begun before save() is still being built after restore().
void Graphics::save() { saved_.push_back(state_); }

void Graphics::restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}
