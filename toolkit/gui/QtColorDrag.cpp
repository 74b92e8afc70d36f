/*
 * Runs a colour drag from start to finish within one call. dragImage finds the Qt widget behind
 * the view, packs the colour into mime data and the raster into a pixmap, then waits in
 * QDrag::exec until the drag ends. A view whose host is not a ViewHost starts no drag.
 */
#include "toolkit/gui/QtColorDrag.h"

#include <QCursor>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPixmap>

#include "platform/gui/SlideBack.h"
#include "platform/gui/ViewHost.h"
#include "platform/view/View.h"

void QtColorDrag::install() {
    static QtColorDrag drag;
    if (!current()) setCurrent(&drag);
}

void QtColorDrag::dragImage(const Raster& image, Point at, View& view, const Color& color, bool slideBack) {
    auto* host = dynamic_cast<ViewHost*>(view.host());
    if (!host) return;
    float r, g, b, a;
    color.getRed(&r, &g, &b, &a);
    auto* data = new QMimeData;
    data->setColorData(QColor::fromRgbF(r, g, b, a));

    const QImage picture(image.pixels.data(), image.width, image.height, image.width * 4,
                         QImage::Format_RGBA8888_Premultiplied);
    // The image's top-left corner in the widget, y down, and the mouse relative to it.
    const Point corner = view.convertPointToWindow({at.x, at.y + image.height});
    // The view's y grows upward and the widget's downward: in a host 200 high, a corner 60 above
    // the frame's origin lands at y 140.
    const QPoint topLeft(static_cast<int>(corner.x - view.frame().x()),
                         static_cast<int>(host->height() - (corner.y - view.frame().y())));
    const QPixmap pixmap = QPixmap::fromImage(picture.copy());
    const QPoint hotSpot = host->mapFromGlobal(QCursor::pos()) - topLeft;
    auto* drag = new QDrag(host);
    drag->setMimeData(data);
    drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    // The cursor less the hot spot is the swatch's corner at release, so the slide runs from there
    // to the starting corner.
    if (drag->exec(Qt::CopyAction) == Qt::IgnoreAction && slideBack)
        ::slideBack(pixmap, QCursor::pos() - hotSpot, host->mapToGlobal(topLeft));
    drag->deleteLater();
}
