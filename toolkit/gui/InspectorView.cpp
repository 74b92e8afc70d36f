/*
 * Hosts a box borrowed through BoxLoan and turns Qt's drag events into the file lists that
 * InspectorHost judges. setInspector asks the loan for the change; the loan works on widgets
 * through superview and moveInto, and placeCurrentBox then sets the geometry, again after each
 * resize.
 */
#include "toolkit/gui/InspectorView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QUrl>

#include "toolkit/gui/WidgetBox.h"

namespace {

// The local files among the dragged URLs.
std::vector<std::string> droppedFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        // URLs without a local path are left out, so the list may be empty.
        if (auto path = InspectorHost::localFileOfURI(url.toEncoded().toStdString())) paths.push_back(*path);
    }
    return paths;
}

}  // namespace

InspectorView::InspectorView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setAcceptDrops(true);
}

void InspectorView::setInspector(InspectorBox* box) {
    // A null box, or one that is no WidgetBox, is passed on as no widget.
    auto* handle = dynamic_cast<WidgetBox*>(box);
    if (!loan_.lend(handle ? handle->widget() : nullptr)) return;
    placeCurrentBox();
    update();
}

QPointer<QWidget> InspectorView::superview(const QPointer<QWidget>& view) const { return view->parentWidget(); }

void InspectorView::moveInto(const QPointer<QWidget>& view, const QPointer<QWidget>& superview) {
    // A box never given a size takes its size hint, since placeCurrentBox works from its present
    // size.
    if (superview == this && !view->testAttribute(Qt::WA_Resized)) view->resize(view->sizeHint());
    view->setParent(superview);
    // setParent hides a widget, so it must be shown again; without a parent it stays hidden
    // instead of opening as a window.
    if (superview) view->show();
}

void InspectorView::placeCurrentBox() {
    QWidget* box = loan_.current();
    // After invalidate the box is still current but may sit in another view, whose layout must not
    // be touched.
    if (!box || box->parentWidget() != this) return;
    const Rect frame = boxFrame(Size{float(width()), float(height())}, Size{float(box->width()), float(box->height())});
    // Our frames are y up, Qt's y down.
    box->setGeometry(int(frame.x()), int(height() - frame.maxY()), int(frame.width()), int(frame.height()));
}

void InspectorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCurrentBox();
}

void InspectorView::invalidate() { loan_.giveBack(); }

void InspectorView::dragEnterEvent(QDragEnterEvent* event) { dragFilesMoved(event); }

void InspectorView::dragMoveEvent(QDragMoveEvent* event) { dragFilesMoved(event); }

void InspectorView::dropEvent(QDropEvent* event) { dropFiles(event); }

void InspectorView::dragFilesMoved(QDragMoveEvent* event) {
    if (draggingUpdated(droppedFiles(event->mimeData())) == DragOperationCopy) {
        // The action is set before accepting, so the source is told of a copy even if it proposed
        // a move.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void InspectorView::dropFiles(QDropEvent* event) {
    if (performDragOperation(droppedFiles(event->mimeData()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
