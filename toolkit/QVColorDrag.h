#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/image/Color.h"
#include "platform/view/Event.h"
#include "platform/view/Raster.h"

class View;

// Dragging a colour out of a view: its swatch follows the mouse and the colour travels as the
// desktop's colour type. The desktop program installs the drag that does it on screen.
class QVColorDrag {
public:
    virtual ~QVColorDrag() = default;

    // The installed drag (not owned); nullptr until one is set.
    static QVColorDrag* current();
    static void setCurrent(QVColorDrag* drag);

    // Drags the colour's swatch from the view, centred on the event's location; with
    // slide-back a swatch nobody takes glides back to where it started. False when no drag is
    // installed.
    static bool dragColor(const Color& color, const Event& event, View& view, bool slideBack);

protected:
    // Runs the drag of the image placed with its lower-left corner at the point (in the
    // view's coordinates), carrying the colour.
    virtual void dragImage(const Raster& image, Point at, View& view, const Color& color, bool slideBack) = 0;
};
