#include "platform/gui/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {
QMargins lastReported;
}

Rect ScreenGeometry::fromQt(const QRect& r) {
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
        if (!margins.isNull()) lastReported = margins;
        return margins;
    }
    return lastReported;
}
