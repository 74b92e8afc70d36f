/*
 * Passes a colour drag to the one program-wide installed object, which is held as a plain pointer
 * and so must outlive its installation.
 */
#include "toolkit/QVColorDrag.h"

#include "platform/view/View.h"
#include "toolkit/QVColorHelpers.h"

namespace {
QVColorDrag* installed = nullptr;
}  // namespace

QVColorDrag* QVColorDrag::current() { return installed; }

void QVColorDrag::setCurrent(QVColorDrag* drag) { installed = drag; }

bool QVColorDrag::dragColor(const Color& color, const Event& event, View& view, bool slideBack) {
    if (!installed) return false;
    const std::shared_ptr<const Raster> image = colorSwatchImage(color);
    // Half the swatch is taken off in window coordinates, before the conversion: a 12 unit swatch
    // at x 100 starts at 94.
    const Point corner{event.locationInWindow.x - image->width / 2.0f,
                       event.locationInWindow.y - image->height / 2.0f};
    installed->dragImage(*image, view.convertPointFromWindow(corner), view, color, slideBack);
    return true;
}
