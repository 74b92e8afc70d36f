/*
 * Paints a bordered colour patch and starts a colour drag from it. A press is stored and handed to
 * dragWait_, which decides on the following events whether it becomes a drag.
 */
#include "toolkit/QVColorWell.h"

#include "platform/view/Graphics.h"
#include "toolkit/QVColorDrag.h"
#include "toolkit/QVColorHelpers.h"

QVColorWell::QVColorWell(Rect frame) : View(frame) {}

void QVColorWell::setColor(const std::optional<Color>& color) {
    color_ = color;
    setNeedsDisplay(true);
}

void QVColorWell::drawRect(Rect) {
    Graphics* graphics = Graphics::current();
    if (!graphics) return;
    const Rect b = bounds();
    QVSetColor(*graphics, Color::controlColor());
    graphics->fillRect(b);
    QVSetColor(*graphics, Color::controlShadowColor());
    graphics->frameRect(b);
    if (!color_) return;
    QVSetColor(*graphics, Color::blackColor());
    // The two insets leave a black line one unit wide around the colour.
    graphics->fillRect(b.insetBy(3, 3));
    QVSetColor(*graphics, *color_);
    graphics->fillRect(b.insetBy(4, 4));
}

void QVColorWell::mouseDown(const Event& event) {
    // Kept because the drag begins some events later, yet its swatch should start where the button
    // went down.
    press_ = event;
    dragWait_.press(event);
}

void QVColorWell::mouseDragged(const Event& event) {
    if (dragWait_.next(event).value_or(false) && color_)
        QVColorDrag::dragColor(*color_, press_, *this, false);
}

void QVColorWell::mouseUp(const Event& event) { dragWait_.next(event); }
