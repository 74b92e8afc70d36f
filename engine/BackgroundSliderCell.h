#pragma once

#include "toolkit/QV2DSliderCell.h"

class BackgroundSliderCell;

// A background slider's delegate is any object; it paints the background only when it also
// derives from BackgroundSliderDrawing.
class BackgroundSliderDelegate {
public:
    virtual ~BackgroundSliderDelegate() = default;
};

// Paints the background picture of the cell's slider over the plain fill, in the coordinates
// the cell draws in (the slider's value range), while the slider is being drawn.
class BackgroundSliderDrawing : public virtual BackgroundSliderDelegate {
public:
    virtual void drawBackgroundForCell(BackgroundSliderCell& cell, Rect rect) = 0;
};

// The cell of a BackgroundSlider: fills its area with the scroll-bar colour and lets its
// delegate paint over it; the handle comes on top.
class BackgroundSliderCell : public QV2DSliderCell, public BackgroundSliderDrawing {
public:
    // Not owned. The cell itself clears the delegate: it would forward to itself without end.
    void setDelegate(BackgroundSliderDelegate* delegate);
    BackgroundSliderDelegate* delegate() const { return delegate_; }

    void drawBackground(Rect rect) override;
    // Forwards to the delegate when it draws backgrounds; otherwise nothing.
    void drawBackgroundForCell(BackgroundSliderCell& cell, Rect rect) override;

private:
    BackgroundSliderDelegate* delegate_ = nullptr;
};
