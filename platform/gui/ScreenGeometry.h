#pragma once

#include <QMargins>
#include <QRect>

#include "platform/foundation/Geometry.h"

class QWidget;

// Screen rectangles between Qt's coordinates (y down from the top of the virtual desktop)
// and the core's (y up): y is mirrored about the desktop's top edge, which keeps sizes and
// the order of edges; a top-left corner (x, top) becomes (x, -top).
class ScreenGeometry {
public:
    static Rect fromQt(const QRect& rect);
    static QPoint topLeftToQt(Point topLeft);

    // The part of the widget's screen that windows may use (without panels and docks).
    static QRect availableGeometry(const QWidget& widget);
    // The decorations the window system puts around the top-level widget's content, as last
    // reported for any window while this one has not been shown yet; none without a window
    // manager.
    static QMargins frameMargins(const QWidget& window);
};
