#pragma once

#include "platform/image/Color.h"
#include "platform/view/View.h"

// A bar whose length follows a value from 0 to 1, with a two-pixel bevel lit from the top
// left. The part right of the bar is not painted.
class QVProgressBar : public View {
public:
    // Empty, in dark grey.
    explicit QVProgressBar(Rect frame = {});

    // Not limited: the drawing clamps to 0 … 1. Redraws at once.
    void setDoubleValue(double value);
    double doubleValue() const { return percent_; }
    // The bevel's colours follow: darker by 0.4 and lighter by 0.3. Redraws at once.
    void setBarColor(const Color& color);
    const Color& barColor() const { return barColor_; }
    const Color& barShadowColor() const { return barShadowColor_; }
    const Color& barHighlightColor() const { return barHighlightColor_; }

    void drawRect(Rect rect) override;

private:
    Color barColor_;
    Color barShadowColor_;
    Color barHighlightColor_;
    double percent_ = 0;
};
