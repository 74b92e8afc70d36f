/*
 * Shows a document view, whose y runs upward, in a Qt viewport, whose y runs downward, and passes
 * mouse and key events on to it. The scroll position is kept in origin_; the scroll bars are
 * either set from it or read back into it, and showing_ tells the two directions apart. Changes of
 * position or size clamp origin_ first and then set the bars, whose ranges follow from the
 * document and viewport sizes. Wheel and pinch movements are gathered until they make up a whole
 * zoom step.
 */
#include "document/gui/BitmapScrollArea.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "document/ImageFile.h"
#include "document/Z7SView.h"
#include "platform/gui/QPainterGraphics.h"
#include "platform/gui/QtEvents.h"

BitmapScrollArea::BitmapScrollArea(BitmapWindow* window, QWidget* parent)
    : QAbstractScrollArea(parent), window_(window), zoomChooser_(new QComboBox) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    // With these attributes Qt does not clear the viewport before painting, so paintEvent has to
    // account for the whole of it: white beside the picture, the view for the rest.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // The chooser never takes the keyboard focus, so keys keep going to the view after a zoom is
    // picked.
    zoomChooser_->setFocusPolicy(Qt::NoFocus);
    zoomChooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    zoomChooser_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    addScrollBarWidget(zoomChooser_, Qt::AlignLeft);
}

BitmapScrollArea::~BitmapScrollArea() {
    // Clears the host only while it is still this area, so a view that has moved to another host
    // keeps it. The view is reached through a plain pointer and must still exist here.
    if (view_ && view_->host() == this) view_->setHost(nullptr);
}

void BitmapScrollArea::setDocumentView(Z7SView* view) {
    view_ = view;
    setImage(view);
    if (view_) view_->setHost(this);
    viewport()->update();
}

QSize BitmapScrollArea::chromeSize() const {
    // Both scroll bars are always on, laid out at their size hints; the chooser shares the
    // horizontal one's row.
    const int frame = 2 * frameWidth();
    return {frame + verticalScrollBar()->sizeHint().width(), frame + horizontalScrollBar()->sizeHint().height()};
}

Size BitmapScrollArea::documentSize() const { return view_ ? view_->frame().size : Size{}; }

// A document 1000 wide in a viewport 300 wide allows x from 0 to 700. A document smaller than the
// viewport would give a negative upper bound, which std::clamp does not permit; the inner max
// makes it 0 and pins the origin there.
void BitmapScrollArea::clampOrigin() {
    const Size d = documentSize();
    const QSize v = viewport()->size();
    origin_.x = std::clamp(origin_.x, 0.0f, std::max(0.0f, d.width - float(v.width())));
    origin_.y = std::clamp(origin_.y, 0.0f, std::max(0.0f, d.height - float(v.height())));
}

void BitmapScrollArea::showOriginInScrollBars() {
    const Size d = documentSize();
    const QSize v = viewport()->size();
    const int spanX = std::max(0, int(std::lround(d.width)) - v.width());
    const int spanY = std::max(0, int(std::lround(d.height)) - v.height());
    // Setting a range or a value can call scrollContentsBy at once. The flag keeps those
    // intermediate, rounded values from being written back over origin_.
    showing_ = true;
    horizontalScrollBar()->setRange(0, spanX);
    horizontalScrollBar()->setPageStep(v.width());
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setRange(0, spanY);
    verticalScrollBar()->setPageStep(v.height());
    verticalScrollBar()->setSingleStep(16);
    horizontalScrollBar()->setValue(int(std::lround(origin_.x)));
    // The bar counts from the top, origin_ from the bottom. With a document 1000 high and a
    // viewport 300 high spanY is 700: origin y 700, the top of the picture, gives bar value 0, and
    // origin y 0 gives 700.
    verticalScrollBar()->setValue(spanY - int(std::lround(origin_.y)));
    showing_ = false;
}

void BitmapScrollArea::scrollToPoint(Point origin) {
    origin_ = origin;
    clampOrigin();
    showOriginInScrollBars();
    viewport()->update();
}

void BitmapScrollArea::setScrollsDynamically(bool flag) {
    // Without tracking a bar reports its new value only when the slider is let go, so the picture
    // stays still during the drag.
    horizontalScrollBar()->setTracking(flag);
    verticalScrollBar()->setTracking(flag);
}

void BitmapScrollArea::viewNeedsDisplay(View&) { viewport()->update(); }

// Paints before returning, whereas viewNeedsDisplay only schedules a paint that Qt may merge with
// others.
void BitmapScrollArea::displayView(View&) { viewport()->repaint(); }

Rect BitmapScrollArea::visibleRectOfView(const View&) const {
    const Size d = documentSize();
    const QSize v = viewport()->size();
    return {origin_, Size{std::min(float(v.width()), d.width), std::min(float(v.height()), d.height)}};
}

void BitmapScrollArea::viewFrameDidChange(View&) {
    clampOrigin();
    showOriginInScrollBars();
    viewport()->update();
}

bool BitmapScrollArea::focusNextPrevChild(bool) { return false; }  // Tab belongs to the view

void BitmapScrollArea::scrollContentsBy(int, int) {
    if (!showing_) {
        // Undoes the flip of showOriginInScrollBars: with a maximum of 700, bar value 100 gives
        // origin y 600.
        const int spanY = verticalScrollBar()->maximum();
        origin_ = {float(horizontalScrollBar()->value()), float(spanY - verticalScrollBar()->value())};
        reflectScrolledClipView();
    }
    viewport()->update();
}

void BitmapScrollArea::resizeEvent(QResizeEvent* event) {
    if (!view_) return QAbstractScrollArea::resizeEvent(event);
    // The top edge of the visible part stays where it was.
    const float fromTop = documentSize().height - (origin_.y + visibleRectOfView(*view_).height());
    QAbstractScrollArea::resizeEvent(event);
    origin_.y = documentSize().height - fromTop - visibleRectOfView(*view_).height();
    // A larger viewport lowers the greatest origin allowed and shortens the bars' ranges, so both
    // are worked out again.
    clampOrigin();
    showOriginInScrollBars();
}

void BitmapScrollArea::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QSize v = viewport()->size();
    const Rect visible = view_ ? visibleRectOfView(*view_) : Rect();
    const int shownW = int(visible.width()), shownH = int(visible.height());
    // Two strips that do not overlap: a picture of 500 by 400 in a viewport of 800 by 600 leaves
    // 300 by 600 on the right and 500 by 200 below. Without a view the visible rectangle is empty
    // and the first strip covers everything.
    painter.fillRect(QRect(shownW, 0, v.width() - shownW, v.height()), Qt::white);
    painter.fillRect(QRect(0, shownH, shownW, v.height() - shownH), Qt::white);
    if (!view_) return;
    // Set at each paint, so a move to a screen with another pixel ratio is picked up.
    view_->setBackingScaleFactor(viewport()->devicePixelRatioF());
    // For a viewport 600 high and a visible part 400 high starting at y 50, the vertical shift
    // below is 600 - 400 - 50 = 150: y 50 lands at 200 and y 450 at 600, the top edge.
    QPainterGraphics graphics(painter, v.height());
    // View coordinates: the visible rectangle's lower-left corner lies at the top-left of the
    // viewport, one visible height down.
    graphics.translate(-visible.x(), float(v.height()) - visible.height() - visible.y());
    Graphics::Focus focus(graphics);
    view_->drawRect(visible);
}

// Dereferences view_, so the handlers test it before calling.
Event BitmapScrollArea::mouseEvent(const QMouseEvent& event, Event::Type type) const {
    return ::mouseEvent(event, type, type == Event::LeftMouseDown ? 1 : 0, visibleRectOfView(*view_));
}

void BitmapScrollArea::mousePressEvent(QMouseEvent* event) {
    if (!view_ || event->button() != Qt::LeftButton) return;
    const Event e = mouseEvent(*event, Event::LeftMouseDown);
    // The press that activates an inactive window only activates it.
    if (activatingClick_.isActivatingPress() && !view_->acceptsFirstMouse(&e)) {
        // Leaving before tracking_ is set also drops the drags and the release that belong to this
        // press.
        activateWindow();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    tracking_ = true;
    view_->mouseDown(e);
}

// Qt delivers the second press of a quick pair as a double click in place of a press; without this
// it would be lost, along with its drag.
void BitmapScrollArea::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BitmapScrollArea::mouseMoveEvent(QMouseEvent* event) {
    // Qt reports no single button for a move, so the held buttons are tested.
    if (!view_ || !tracking_ || !(event->buttons() & Qt::LeftButton)) return;
    view_->mouseDragged(mouseEvent(*event, Event::LeftMouseDragged));
}

void BitmapScrollArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!view_ || !tracking_ || event->button() != Qt::LeftButton) return;
    tracking_ = false;
    view_->mouseUp(mouseEvent(*event, Event::LeftMouseUp));
}

void BitmapScrollArea::keyPressEvent(QKeyEvent* event) {
    if (view_) view_->keyDown(keyDownEvent(*event));
    event->accept();  // every key stops here: nothing else acts on it, nothing beeps
}

void BitmapScrollArea::zoomAt(QPointF point, int direction) {
    ImageFile* document = view_ ? view_->owner() : nullptr;
    if (!document) return;
    // With the visible rectangle at (50, 100) and 300 high, the viewport point (20, 30) becomes
    // (70, 370): x is added to the left edge, y is taken from the top edge at 400.
    const Rect v = visibleRectOfView(*view_);
    // The viewport's top-left corner shows the visible rectangle's top-left corner.
    const Point at{v.x() + float(point.x()), v.maxY() - float(point.y())};
    document->zoomAround(BitmapController::steppedZoom(document->zoom(), direction), at);
}

void BitmapScrollArea::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int turn = angle.y() ? angle.y() : angle.x();
    // Three turns of 50 add up to 150: the third makes one step and leaves 30 for the next. A turn
    // the other way first uses up what is left.
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch of the wheel is 120; a touchpad sends its turn in smaller parts.
        for (wheelZoom_ += turn; std::abs(wheelZoom_) >= 120; wheelZoom_ -= wheelZoom_ > 0 ? 120 : -120)
            zoomAt(event->position(), wheelZoom_ > 0 ? +1 : -1);
        return event->accept();
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        QScrollBar* bar = horizontalScrollBar();
        // A full notch of 120 at 3 lines and a step of 16 moves the bar by 48, towards the left
        // for a positive turn. Multiplying before dividing keeps small turns: 10 still moves it by
        // 4. The changed value reaches origin_ through scrollContentsBy.
        bar->setValue(bar->value() - turn * QApplication::wheelScrollLines() * bar->singleStep() / 120);
        return event->accept();
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool BitmapScrollArea::viewportEvent(QEvent* event) {
    // The type test is what makes the cast below valid. Changes of 0.3 and 0.3 add up to 0.6,
    // which makes one step and leaves 0.1.
    if (event->type() != QEvent::NativeGesture) return QAbstractScrollArea::viewportEvent(event);
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() != Qt::ZoomNativeGesture) {
        // Any other gesture, such as the begin or end of one, drops the remainder, so one pinch
        // does not count towards the next.
        pinch_ = 0;
        return QAbstractScrollArea::viewportEvent(event);
    }
    // The value is the change of magnification; a step of the chooser for every half.
    for (pinch_ += gesture->value(); std::abs(pinch_) >= 0.5; pinch_ -= pinch_ > 0 ? 0.5 : -0.5)
        zoomAt(gesture->position(), pinch_ > 0 ? +1 : -1);
    return true;
}
