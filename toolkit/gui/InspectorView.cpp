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
        if (auto path = InspectorHost::localFileOfURI(url.toEncoded().toStdString())) paths.push_back(*path);
    }
    return paths;
}

// Gives a widget back to the view it came from, or takes it off screen when it had none.
void giveBack(QWidget* box, QWidget* mother) {
    box->setParent(mother);
    if (mother) box->show();
}

}  // namespace

InspectorView::InspectorView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setAcceptDrops(true);
}

void InspectorView::setInspector(InspectorBox* box) {
    auto* handle = dynamic_cast<WidgetBox*>(box);
    QWidget* widget = handle ? handle->widget() : nullptr;
    if (!widget || widget == currBox_) return;
    if (currBox_ && currBox_->parentWidget() == this) giveBack(currBox_, boxMother_);
    boxMother_ = widget->parentWidget() == this ? boxMother_.data() : widget->parentWidget();
    if (!widget->testAttribute(Qt::WA_Resized)) widget->resize(widget->sizeHint());
    widget->setParent(this);
    currBox_ = widget;
    placeCurrentBox();
    widget->show();
    update();
}

void InspectorView::placeCurrentBox() {
    if (!currBox_ || currBox_->parentWidget() != this) return;
    const Rect frame = boxFrame(Size{float(width()), float(height())},
                                Size{float(currBox_->width()), float(currBox_->height())});
    // Our frames are y up, Qt's y down.
    currBox_->setGeometry(int(frame.x()), int(height() - frame.maxY()), int(frame.width()), int(frame.height()));
}

void InspectorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCurrentBox();
}

void InspectorView::invalidate() {
    if (currBox_ && currBox_->parentWidget() == this) giveBack(currBox_, boxMother_);
}

void InspectorView::dragEnterEvent(QDragEnterEvent* event) { dragFilesMoved(event); }

void InspectorView::dragMoveEvent(QDragMoveEvent* event) { dragFilesMoved(event); }

void InspectorView::dropEvent(QDropEvent* event) { dropFiles(event); }

void InspectorView::dragFilesMoved(QDragMoveEvent* event) {
    if (draggingUpdated(droppedFiles(event->mimeData())) == DragOperationCopy) {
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
