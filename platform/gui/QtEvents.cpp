/*
 * Translates Qt's key and mouse events into the core's Event. Both kinds pass their modifiers
 * through eventModifierFlags(); mouse positions also move from the widget's y-down coordinates to
 * the area's y-up ones.
 */
#include "platform/gui/QtEvents.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/foundation/Geometry.h"

uint32_t eventModifierFlags(Qt::KeyboardModifiers modifiers) {
    uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= Event::ShiftKeyMask;
    if (modifiers & Qt::ControlModifier) flags |= Event::ControlKeyMask;
    if (modifiers & Qt::AltModifier) flags |= Event::AlternateKeyMask;
    if (modifiers & Qt::MetaModifier) flags |= Event::CommandKeyMask;
    return flags;
}

Event keyDownEvent(const QKeyEvent& event) {
    Event e;
    e.type = Event::KeyDown;
    e.modifierFlags = eventModifierFlags(event.modifiers());
    e.characters = event.text().toStdString();
    e.keyCode = event.nativeScanCode();
    return e;
}

Event mouseEvent(const QMouseEvent& event, Event::Type type, int clickCount, const Rect& area) {
    Event e;
    e.type = type;
    const QPointF p = event.position();
    // For an area at y 10 with height 100, a press 30 below the widget's top gets y 80. Nothing is
    // scaled, so one widget unit must equal one area unit.
    e.locationInWindow = {area.x() + float(p.x()), area.y() + area.height() - float(p.y())};
    e.modifierFlags = eventModifierFlags(event.modifiers());
    e.clickCount = clickCount;
    return e;
}
