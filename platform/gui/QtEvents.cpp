#include "platform/gui/QtEvents.h"

#include <QKeyEvent>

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
