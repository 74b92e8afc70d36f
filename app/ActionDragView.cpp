/*
 * Offers the active tool's settings as a drag whose data is produced late. A left press declares
 * the type on the drag pasteboard with this view as owner and runs the drag; provideDataForType()
 * fills in the data when it is asked for. The view therefore has to withdraw its declaration
 * before it goes away.
 */
#include "app/ActionDragView.h"

#include <QCursor>
#include <QDrag>
#include <QMouseEvent>
#include <QPainter>

#include "engine/AppReq.h"
#include "engine/Module.h"
#include "platform/gui/DragPasteboard.h"
#include "platform/gui/SlideBack.h"
#include "toolkit/QVImageRaster.h"

const std::string ActionDragView::actionType = "application/x-clarivo-action";

ActionDragView::ActionDragView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolTip("Drag the tool's settings out as an action");
}

ActionDragView::~ActionDragView() {
    Pasteboard& pasteboard = *DragPasteboard::dragPasteboard();
    // An unchanged count means the declaration is still ours; clearing it keeps the pasteboard
    // from holding a destroyed owner. A later declaration by someone else is left alone.
    if (pasteboard.changeCount() == declaredChangeCount_) pasteboard.declareTypes({}, nullptr);
}

const QImage& ActionDragView::icon() {
    static const QImage image = [] {
        const std::shared_ptr<const Raster> raster = QVRasterForResource("action", "tiff");
        if (!raster) return QImage();
        // QImage merely wraps this memory, and the raster's pointer ends with the lambda, hence
        // the deep copy.
        return QImage(raster->pixels.data(), raster->width, raster->height, raster->width * 4,
                      QImage::Format_RGBA8888_Premultiplied)
            .copy();
    }();
    return image;
}

QPoint ActionDragView::imageOrigin() const {
    return QPoint((width() - icon().width()) / 2, (height() - icon().height()) / 2);
}

QSize ActionDragView::sizeHint() const { return icon().size() + QSize(8, 8); }

void ActionDragView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.drawImage(imageOrigin(), icon());
}

QMimeData* ActionDragView::prepareDragPasteboard() {
    DragPasteboard& pasteboard = *DragPasteboard::dragPasteboard();
    declaredChangeCount_ = pasteboard.declareTypes(types(), this);
    return pasteboard.mimeData();
}

void ActionDragView::provideDataForType(Pasteboard& pasteboard, const std::string& type) {
    if (type != actionType) return;
    AppReq* requests = AppReq::current();
    Module* tool = requests ? requests->activeModule() : nullptr;
    if (!tool) return;
    pasteboard.setPropertyList(PropertyList::arrayOf({tool->lumoraActionRepresentation()}), type);
}

void ActionDragView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPixmap pixmap = QPixmap::fromImage(icon());
    // Measured from the icon's corner so the picture stays under the pointer: with the icon at x
    // 4, a press at x 10 gives 6.
    const QPoint hotSpot = event->position().toPoint() - imageOrigin();
    auto* drag = new QDrag(this);
    drag->setMimeData(prepareDragPasteboard());
    drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    // exec() returns once the drag is over. IgnoreAction means nobody took it, so the picture goes
    // from where it was let go, pointer minus hot spot, back to its place in the view.
    if (drag->exec(Qt::CopyAction) == Qt::IgnoreAction)
        slideBack(pixmap, QCursor::pos() - hotSpot, mapToGlobal(imageOrigin()));
}
