/*
 * Joins a Qt widget to a core view in both directions: paint, resize, mouse and key events go to
 * the view, while the view's display requests and frame changes come back through the host
 * interface. Sizes can travel either way, and a comparison on each side stops them from going
 * round endlessly. Rectangles are flipped on the way, as the widget counts y down and the view
 * counts it up.
 */
#include "platform/gui/ViewHost.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "platform/gui/QPainterGraphics.h"
#include "platform/gui/QtEvents.h"

namespace {

int pixels(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

ViewHost::ViewHost(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

ViewHost::~ViewHost() {
    // The view is shared and may outlive the widget, so it must not keep this pointer. A view that
    // has since moved to another host is left alone.
    if (view_ && view_->host() == this) view_->setHost(nullptr);
}

void ViewHost::setView(std::shared_ptr<View> view) {
    if (view_ && view_->host() == this) view_->setHost(nullptr);
    view_ = std::move(view);
    // A drag begun in the old view must not go on in the new one.
    tracking_ = false;
    if (!view_) {
        update();
        return;
    }
    view_->setHost(this);
    setFocusPolicy(view_->acceptsFirstResponder() ? Qt::StrongFocus : Qt::NoFocus);
    // Qt then no longer clears the background, so an opaque view has to cover its whole area.
    setAttribute(Qt::WA_OpaquePaintEvent, view_->isOpaque());
    const Size size = view_->frame().size;
    if (size.width > 0 && size.height > 0) {
        resize(pixels(size.width), pixels(size.height));
    } else {
        view_->setFrameSize({static_cast<float>(width()), static_cast<float>(height())});
    }
    update();
}

// Queues a paint for the event loop, while displayView below paints before it returns.
void ViewHost::viewNeedsDisplay(View&) { update(); }

void ViewHost::displayView(View&) { repaint(); }

Rect ViewHost::visibleRectOfView(const View&) const {
    const QRect r = visibleRegion().boundingRect();
    if (r.isEmpty()) return {};
    // In a widget 100 high, a region at y 10 with height 20 gets y 70, its lower edge counted from
    // the bottom.
    return {static_cast<float>(r.x()), static_cast<float>(height() - r.y() - r.height()),
            static_cast<float>(r.width()), static_cast<float>(r.height())};
}

void ViewHost::viewFrameDidChange(View& view) {
    const QSize size(pixels(view.frame().width()), pixels(view.frame().height()));
    // Compared in whole pixels: a frame 100.4 wide fits a widget of 100 and causes no resize.
    if (size != this->size()) resize(size);
    updateGeometry();
}

QSize ViewHost::sizeHint() const {
    if (!view_) return QWidget::sizeHint();
    return {pixels(view_->frame().width()), pixels(view_->frame().height())};
}

bool ViewHost::event(QEvent* event) {
    // Tab belongs to a view that takes the keyboard, not to focus navigation.
    if (event->type() == QEvent::KeyPress && view_ && view_->acceptsFirstResponder()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void ViewHost::paintEvent(QPaintEvent* event) {
    if (!view_) return;
    QPainter painter(this);
    QPainterGraphics graphics(painter, height());
    const QRect r = event->rect();
    view_->drawInContext(graphics, {static_cast<float>(r.x()),
                                    static_cast<float>(height() - r.y() - r.height()),
                                    static_cast<float>(r.width()), static_cast<float>(r.height())});
}

void ViewHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!view_) return;
    const Size size{static_cast<float>(width()), static_cast<float>(height())};
    if (!(view_->frame().size == size)) view_->setFrameSize(size);
}

Event ViewHost::mouseEvent(const QMouseEvent& event, Event::Type type, int clickCount) const {
    const Rect frame = view_->frame();
    // The origin comes from the view's frame, but the size from the widget, whose height is the
    // one Qt's y refers to.
    return ::mouseEvent(event, type, clickCount, Rect(frame.x(), frame.y(), float(width()), float(height())));
}

void ViewHost::press(QMouseEvent* event, int clickCount) {
    if (!view_) return;
    if (event->button() == Qt::RightButton) {
        view_->rightMouseDown(mouseEvent(*event, Event::RightMouseDown, clickCount));
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const Event e = mouseEvent(*event, Event::LeftMouseDown, clickCount);
    // Returning before tracking_ is set also keeps the drags and the release of this press from
    // the view.
    if (!isActiveWindow() && !view_->acceptsFirstMouse(&e)) {
        activateWindow();
        return;
    }
    if (view_->acceptsFirstResponder()) setFocus(Qt::MouseFocusReason);
    tracking_ = true;
    view_->mouseDown(e);
}

void ViewHost::mousePressEvent(QMouseEvent* event) { press(event, 1); }

// Qt sends this in place of the second press, so the view still gets one mouseDown per click.
void ViewHost::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void ViewHost::mouseMoveEvent(QMouseEvent* event) {
    if (!view_ || !tracking_ || !(event->buttons() & Qt::LeftButton)) return;
    view_->mouseDragged(mouseEvent(*event, Event::LeftMouseDragged, 1));
}

void ViewHost::mouseReleaseEvent(QMouseEvent* event) {
    if (!view_ || !tracking_ || event->button() != Qt::LeftButton) return;
    // Cleared first, so that the press already counts as over while the view handles mouseUp.
    tracking_ = false;
    view_->mouseUp(mouseEvent(*event, Event::LeftMouseUp, 1));
}

void ViewHost::keyPressEvent(QKeyEvent* event) {
    if (!view_) return;
    // The event stays accepted whatever the view does with it, so keys do not travel on to the
    // parent widget.
    view_->keyDown(keyDownEvent(*event));
}
