/*
 * Mirrors rectangles and points between y-down and y-up coordinates, and answers how much screen
 * and frame a window has. The margin queries share one remembered value, which they fill
 * themselves.
 */
#include "platform/gui/ScreenGeometry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {
QMargins lastReported;
}

Rect ScreenGeometry::fromQt(const QRect& r) {
    // The result's origin is the bottom edge: y 20 with height 50 in Qt gives -70.
    return {float(r.x()), float(-(r.y() + r.height())), float(r.width()), float(r.height())};
}

QPoint ScreenGeometry::topLeftToQt(Point p) { return {int(std::lround(p.x)), int(std::lround(-p.y))}; }

QRect ScreenGeometry::availableGeometry(const QWidget& widget) {
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins ScreenGeometry::frameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle && window.isVisible()) {
        const QMargins margins = handle->frameMargins();
        // A visible window gets its own margins even when they are null, but only non-null ones
        // are remembered.
        if (!margins.isNull()) lastReported = margins;
        return margins;
    }
    // Nothing asked yet: the decorations of a window on the screen.
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (!lastReported.isNull()) break;
        if (shown != &window && shown->isVisible() && shown->windowHandle())
            lastReported = shown->windowHandle()->frameMargins();
    }
    return lastReported;
}
