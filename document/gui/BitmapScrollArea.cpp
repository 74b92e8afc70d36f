#include "document/gui/BitmapScrollArea.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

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
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    zoomChooser_->setFocusPolicy(Qt::NoFocus);
    zoomChooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    zoomChooser_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    addScrollBarWidget(zoomChooser_, Qt::AlignLeft);
}

BitmapScrollArea::~BitmapScrollArea() {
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
    showing_ = true;
    horizontalScrollBar()->setRange(0, spanX);
    horizontalScrollBar()->setPageStep(v.width());
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setRange(0, spanY);
    verticalScrollBar()->setPageStep(v.height());
    verticalScrollBar()->setSingleStep(16);
    horizontalScrollBar()->setValue(int(std::lround(origin_.x)));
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
    horizontalScrollBar()->setTracking(flag);
    verticalScrollBar()->setTracking(flag);
}

void BitmapScrollArea::viewNeedsDisplay(View&) { viewport()->update(); }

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
    clampOrigin();
    showOriginInScrollBars();
}

void BitmapScrollArea::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QSize v = viewport()->size();
    const Rect visible = view_ ? visibleRectOfView(*view_) : Rect();
    const int shownW = int(visible.width()), shownH = int(visible.height());
    painter.fillRect(QRect(shownW, 0, v.width() - shownW, v.height()), Qt::white);
    painter.fillRect(QRect(0, shownH, shownW, v.height() - shownH), Qt::white);
    if (!view_) return;
    view_->setBackingScaleFactor(viewport()->devicePixelRatioF());
    QPainterGraphics graphics(painter, v.height());
    // View coordinates: the visible rectangle's lower-left corner lies at the top-left of the
    // viewport, one visible height down.
    graphics.translate(-visible.x(), float(v.height()) - visible.height() - visible.y());
    Graphics::Focus focus(graphics);
    view_->drawRect(visible);
}

Event BitmapScrollArea::mouseEvent(const QMouseEvent& event, Event::Type type) const {
    return ::mouseEvent(event, type, type == Event::LeftMouseDown ? 1 : 0, visibleRectOfView(*view_));
}

void BitmapScrollArea::mousePressEvent(QMouseEvent* event) {
    if (!view_ || event->button() != Qt::LeftButton) return;
    const Event e = mouseEvent(*event, Event::LeftMouseDown);
    // The press that activates an inactive window only activates it.
    if (activatingClick_.isActivatingPress() && !view_->acceptsFirstMouse(&e)) {
        activateWindow();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    tracking_ = true;
    view_->mouseDown(e);
}

void BitmapScrollArea::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BitmapScrollArea::mouseMoveEvent(QMouseEvent* event) {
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
