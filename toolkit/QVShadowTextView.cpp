/*
 * Places the title twice, as shadow and as text, for the base class to rasterize; each setter
 * invalidates the picture.
 */
#include "toolkit/QVShadowTextView.h"

QVShadowTextView::QVShadowTextView(Rect frame) : QVTextImageView(frame, Color::whiteColor()) {}

void QVShadowTextView::setShadowColor(const Color& color) {
    shadowColor_ = color;
    invalidate();
}

void QVShadowTextView::setOffset(double x, double y) {
    offsetX_ = x;
    offsetY_ = y;
    invalidate();
}

Size QVShadowTextView::imageSize() const { return convertRectToWindow(bounds()).size; }

std::vector<QVTextRasterizer::Run> QVShadowTextView::runs(Size size, QVTextRasterizer::Metrics m) const {
    // The shadow stays inside the picture: the text moves away from the side it falls to.
    const double y0 = (offsetY_ < 0 ? 1 - offsetY_ : 1) - m.descender;
    double x0;
    switch (alignment()) {
    // With offset -3 the text starts at 1 + 3 = 4 and the shadow at 1, which keeps a margin of one
    // unit.
    case 0: x0 = offsetX_ < 0 ? 1 - offsetX_ : 1; break;
    // With size 100, text width 40 and offset 2, the text starts at 57 and the shadow ends at 99.
    case 1: x0 = size.width - (offsetX_ > 0 ? offsetX_ : 0) - m.width - 1; break;
    default: x0 = (size.width - m.width) / 2; break;
    }
    const auto at = [](double x, double y) { return Point{static_cast<float>(x), static_cast<float>(y)}; };
    return {{at(x0 + offsetX_, y0 + offsetY_), shadowColor_}, {at(x0, y0), titleColor()}};
}
