/*
 * Paints a slider's background in two layers: the plain fill first, then whatever the delegate
 * draws over it.
 */
#include "engine/BackgroundSliderCell.h"

#include "platform/image/Color.h"
#include "platform/view/Graphics.h"

void BackgroundSliderCell::setDelegate(BackgroundSliderDelegate* delegate) {
    delegate_ = delegate == static_cast<BackgroundSliderDelegate*>(this) ? nullptr : delegate;
}

void BackgroundSliderCell::drawBackground(Rect rect) {
    if (Graphics* graphics = Graphics::current()) {
        float r, g, b, a;
        Color::scrollBarColor().getRed(&r, &g, &b, &a);
        graphics->setColor(r, g, b, a);
        graphics->fillRect(rect);
    }
    drawBackgroundForCell(*this, rect);
}

void BackgroundSliderCell::drawBackgroundForCell(BackgroundSliderCell& cell, Rect rect) {
    // The cast goes down from a virtual base, so it must be dynamic. It gives null without a
    // delegate too, leaving just the fill.
    if (auto* drawing = dynamic_cast<BackgroundSliderDrawing*>(delegate_)) {
        drawing->drawBackgroundForCell(cell, rect);
    }
}
