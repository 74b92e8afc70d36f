/*
 * Paints a bar whose length is a share of the view's width, with light and dark strips along its
 * edges. The value is stored as given and clamped at drawing time, and the two edge colours are
 * derived anew whenever the bar colour is set.
 */
#include "toolkit/QVProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/view/Graphics.h"
#include "toolkit/QVColorHelpers.h"

// The edge colours are computed from barColor_, which must therefore stay declared before them.
QVProgressBar::QVProgressBar(Rect frame)
    : View(frame), barColor_(Color::darkGrayColor()), barShadowColor_(darkerColor(barColor_, 0.4)),
      barHighlightColor_(lighterColor(barColor_, 0.3)) {}

void QVProgressBar::setDoubleValue(double value) {
    percent_ = value;
    display();
}

void QVProgressBar::setBarColor(const Color& color) {
    barColor_ = color;
    barShadowColor_ = darkerColor(color, 0.4);
    barHighlightColor_ = lighterColor(color, 0.3);
    display();
}

void QVProgressBar::drawRect(Rect) {
    Graphics* graphics = Graphics::current();
    if (!graphics) return;
    const double p = std::clamp(percent_, 0.0, 1.0);
    const Rect b = bounds();
    const float x = std::floor(b.x() + 0.5f), y = std::floor(b.y() + 0.5f);
    const float h = std::floor(b.height() + 0.5f);
    const float w = static_cast<float>(std::floor(p * b.width() + 0.5));
    // The strips take two units on each side, so a bar under four is not painted. In a view 200
    // wide, 0.015 gives 3 and shows nothing, while 0.02 gives 4.
    if (w < 4) return;
    QVSetColor(*graphics, barColor_);
    graphics->fillRect(Rect(x, y, w, h));
    QVSetColor(*graphics, barShadowColor_);
    // The second strip of each pair is one unit shorter, which cuts the corners diagonally.
    for (int i = 0; i < 2; ++i) {
        graphics->fillRect(Rect(x + 1 + i, y + i, w - 1 - i, 1));  // bottom
        graphics->fillRect(Rect(x + w - 1 - i, y, 1, h - 1 - i));  // right
    }
    QVSetColor(*graphics, barHighlightColor_);
    for (int i = 0; i < 2; ++i) {
        graphics->fillRect(Rect(x, y + h - 1 - i, w - 1 - i, 1));  // top
        graphics->fillRect(Rect(x + i, y + 1 + i, 1, h - 1 - i));  // left
    }
}
