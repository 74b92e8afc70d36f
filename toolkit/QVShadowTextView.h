#pragma once

#include "toolkit/QVTextImageView.h"

// One line of text over a copy of itself in a shadow colour, shifted by an offset (right and
// down by default). White on black unless set otherwise.
class QVShadowTextView : public QVTextImageView {
public:
    explicit QVShadowTextView(Rect frame = {});

    void setShadowColor(const Color& color);
    const Color& shadowColor() const { return shadowColor_; }
    void setOffset(double x, double y);
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }

protected:
    Size imageSize() const override;
    std::vector<QVTextRasterizer::Run> runs(Size size, QVTextRasterizer::Metrics metrics) const override;

private:
    Color shadowColor_ = Color::blackColor();
    double offsetX_ = 1.0;
    double offsetY_ = -1.0;
};
