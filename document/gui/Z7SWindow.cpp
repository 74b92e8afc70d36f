/*
 * Makes a top-level Qt window for a document, holding the scroll area and its view, and joins the
 * parts in loadInterface. An edited document is asked about in close; once the answer allows it,
 * closeNow sets closing_, which lets the close event through. Frame rectangles include the
 * decorations and have their origin at the lower left, so each conversion to or from the content
 * goes through the margins. While the window fills the screen its size and position are left
 * alone, and setFullScreen brings back the stored ones.
 */
#include "document/gui/Z7SWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "document/ImageFile.h"
#include "document/WindowPlacement.h"
#include "document/Z7SView.h"
#include "document/gui/BitmapScrollArea.h"
#include "engine/AppReq.h"
#include "platform/gui/AlertPanel.h"
#include "platform/gui/CellBindings.h"
#include "platform/gui/ScreenGeometry.h"
#include "platform/gui/ScreenProfile.h"
#include "platform/view/Matrix.h"
#include "toolkit/gui/InspectorView.h"

namespace {

int whole(float v) { return static_cast<int>(std::lround(v)); }

// Falls back to the key when there is no current AppReq, so the alert still has texts.
std::string text(const std::string& key) {
    AppReq* requests = AppReq::current();
    return requests ? requests->localizedString(key) : key;
}

}  // namespace

// Registers the loader that later gives documents their windows, so it belongs before the first
// one is opened.
void Z7SWindow::install() { ImageFile::setInterfaceLoader(loadInterface); }

bool Z7SWindow::loadInterface(const std::shared_ptr<ImageFile>& owner) {
    // Held by a plain pointer: with WA_DeleteOnClose Qt deletes the window once it has closed. The
    // local shared pointer keeps the view alive until setView hands it to the document.
    auto* window = new Z7SWindow;
    auto view = std::make_shared<Z7SView>();
    window->view_ = view.get();
    window->area_->setDocumentView(view.get());
    window->setOwner(owner.get());
    window->setScroll(window->area_);
    window->setDocument(owner);
    owner->setWindow(window);
    owner->setScroll(window->area_);
    owner->setView(view);
    // One Matrix serves both the combo box and the document, which ties the chooser to the
    // document's zoom.
    std::shared_ptr<Matrix> popup = BitmapController::zoomItems();
    bindComboBox(window->area_->zoomChooser(), popup);
    owner->setZoomPopup(popup);
    return true;
}

Z7SWindow::Z7SWindow() : area_(new BitmapScrollArea(this, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    setMinimumSize(220, 140);
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, [this] { if (view_) view_->copy(); });
    addAction(copy);
    auto* closing = new QAction(this);
    closing->setShortcut(QKeySequence::Close);
    // Calls this class's close with its prompt, which hides the one of QWidget.
    connect(closing, &QAction::triggered, this, [this] { close(); });
    addAction(closing);
    leaveFullScreen_ = new QAction(this);
    leaveFullScreen_->setShortcut(Qt::Key_Escape);
    leaveFullScreen_->setEnabled(false);  // the key is the view's otherwise
    connect(leaveFullScreen_, &QAction::triggered, this, [this] { setFullScreen(false); });
    addAction(leaveFullScreen_);
    // Without this Qt sends the window no drag or drop events.
    setAcceptDrops(true);
}

Z7SWindow::~Z7SWindow() {
    // The scroll view lets go of the document view before the document (and the view) go.
    delete area_;
    // A child deleted by hand leaves Qt's list of children, so it is not deleted twice. The null
    // pointer is what changeEvent tests for.
    area_ = nullptr;
}


Rect Z7SWindow::frame() const {
    return ScreenGeometry::fromQt(geometry().marginsAdded(ScreenGeometry::frameMargins(*this)));
}

// Qt's minimum is that of the content. With 220 by 140 and margins of 1 at the left, right and
// bottom and 30 at the top, the frame's minimum is 222 by 171.
Size Z7SWindow::minSize() const {
    const QMargins m = ScreenGeometry::frameMargins(*this);
    return {float(minimumWidth() + m.left() + m.right()), float(minimumHeight() + m.top() + m.bottom())};
}

void Z7SWindow::setMaxSize(Size size) {
    maxSize_ = size;
    const Size content = contentRectForFrameRect(Rect(Point{}, size)).size;
    // Kept at or above the minimum: a frame limit of 150 in height with margins of 30 and 1 leaves
    // 119, which becomes 140. It is stored even in full screen and applied when that ends.
    maximum_ = QSize(std::max(whole(content.width), minimumWidth()), std::max(whole(content.height), minimumHeight()));
    if (!isFullScreen()) setMaximumSize(maximum_);
}

void Z7SWindow::setContentSize(Size size) {
    // Skipped in full screen, so zooming the picture does not shrink the window that covers the
    // screen.
    if (!isFullScreen()) resize(whole(size.width), whole(size.height));
}

void Z7SWindow::setFrameTopLeftPoint(Point topLeft) {
    if (!isFullScreen()) move(ScreenGeometry::topLeftToQt(topLeft));
}

// y runs upward, so the frame starts one bottom margin below the content: y 50 and height 200 with
// margins of 30 above and 1 below become y 49 and height 231. contentRectForFrameRect takes the
// same amounts away again.
Rect Z7SWindow::frameRectForContentRect(Rect c) const {
    const QMargins m = ScreenGeometry::frameMargins(*this);
    return {c.x() - m.left(), c.y() - m.bottom(), c.width() + m.left() + m.right(),
            c.height() + m.top() + m.bottom()};
}

Rect Z7SWindow::contentRectForFrameRect(Rect f) const {
    const QMargins m = ScreenGeometry::frameMargins(*this);
    return {f.x() + m.left(), f.y() + m.bottom(), f.width() - m.left() - m.right(),
            f.height() - m.top() - m.bottom()};
}

Size Z7SWindow::scrollFrameSizeForContentSize(Size content) const {
    const QSize chrome = area_->chromeSize();
    return {content.width + chrome.width(), content.height + chrome.height()};
}

float Z7SWindow::scrollViewOriginY() const {
    // The menu bar belongs to the layout and is null when the window has none; the scroll view
    // then starts at 0.
    const QWidget* bar = layout()->menuBar();
    return bar ? float(bar->sizeHint().height()) : 0;
}

Size Z7SWindow::screenSize() const {
    const QSize size = ScreenGeometry::availableGeometry(*this).size();
    return {float(size.width()), float(size.height())};
}

std::shared_ptr<const Data> Z7SWindow::screenProfile() const { return ScreenProfile::current(); }

// Calls do not nest: a single enableFlushWindow turns updates on again, however often they were
// turned off.
void Z7SWindow::disableFlushWindow() { setUpdatesEnabled(false); }

void Z7SWindow::enableFlushWindow() { setUpdatesEnabled(true); }

void Z7SWindow::flushWindow() { update(); }

void Z7SWindow::setTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void Z7SWindow::setTitleWithRepresentedFilename(const std::string& path) {
    // A title set earlier would take precedence over the one Qt makes from the file path.
    setWindowTitle(QString());
    setWindowFilePath(QString::fromStdString(path));
}

// The edited state is stored nowhere else here; close asks for it through isDocumentEdited.
void Z7SWindow::setDocumentEdited(bool flag) { setWindowModified(flag); }

bool Z7SWindow::isDocumentEdited() const { return isWindowModified(); }

void Z7SWindow::center() {
    const QRect screen = ScreenGeometry::availableGeometry(*this);
    // The companion on screen tells the decorations a window gets before this one has any.
    const bool companion = companion_ && companion_->isVisible();
    // The result is dropped on purpose; the call has to come before this window's own margins are
    // read.
    if (companion) ScreenGeometry::frameMargins(*companion_);
    const QRect outer = geometry().marginsAdded(ScreenGeometry::frameMargins(*this));
    std::vector<const Z7SWindow*> others;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* other = dynamic_cast<const Z7SWindow*>(widget); other && other != this && other->isVisible())
            others.push_back(other);
    // Orders the windows by when they were made, since Qt's list of top-level widgets has no
    // promised order.
    std::sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->serial_ < b->serial_; });
    std::vector<Rect> open;
    for (const Z7SWindow* other : others) open.push_back(other->frame());
    // An empty rectangle tells the placement that no companion is showing.
    const Rect panel = companion ? ScreenGeometry::fromQt(companion_->frameGeometry()) : Rect();
    if (const std::optional<Point> topLeft = WindowPlacement::topLeftFor(
            ScreenGeometry::fromQt(outer).size, ScreenGeometry::fromQt(screen), panel, open))
        return setFrameTopLeftPoint(*topLeft);
    // Used when the placement gives no point. Half of what the frame leaves free goes to each
    // side: a frame 600 high on a screen 1000 high starting at 0 gets y 200.
    move(screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2);
}

void Z7SWindow::makeKeyAndOrderFront() {
    show();
    raise();
    activateWindow();
    area_->setFocus(Qt::ActiveWindowFocusReason);
}

void Z7SWindow::closeNow() {
    // closeEvent reads this during QWidget::close, so it has to be set first; otherwise the
    // question would come up again.
    closing_ = true;
    if (!QWidget::close()) {
        // The close was refused, so a later attempt must go through the prompt again.
        closing_ = false;
        return;
    }
    // The window and its document go when the event loop next runs; the history goes now.
    if (document()) document()->history().clear();
}

void Z7SWindow::close() {
    if (!isDocumentEdited()) return closeNow();
    // The first %@ in the text is replaced by the path: "Save %@?" with "/a/b.tif" becomes "Save
    // /a/b.tif?". A path that contains %@ itself is not searched again, and a text without the
    // mark stays as it is.
    std::string message = text("CLOSE2");
    const std::string path = document() ? document()->filename() : std::string();
    // The file name goes in as text, never as a format.
    if (const size_t at = message.find("%@"); at != std::string::npos) message.replace(at, 2, path);
    // The fifth text is empty while cancelling is not allowed, as during quitting.
    const AlertPanel::Answer answer = AlertPanel::run(
        {text("CLOSE1"), message, text("CLOSE3"), text("CLOSE4"), cancel_ ? text("CLOSE5") : std::string()});
    switch (answer) {
    case AlertPanel::Answer::Default: {
        AppReq* requests = AppReq::current();
        // A save that did not happen (a full disk, a Save As given up) keeps the work open.
        if (requests && document() && requests->autosaveImage(*document())) closeNow();
        break;
    }
    case AlertPanel::Answer::Alternate: closeNow(); break;
    case AlertPanel::Answer::Other: break;
    }
}

void Z7SWindow::closeEvent(QCloseEvent* event) {
    if (closing_) return event->accept();
    event->ignore();
    close();
}

void Z7SWindow::setFullScreen(bool on) {
    // Asking twice for full screen must not overwrite normalGeometry_ with the screen's own size.
    if (on == isFullScreen()) return;
    if (on) {
        normalGeometry_ = geometry();
        // Lifted first, because the maximum set for the picture also limits a full-screen window.
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
    } else {
        showNormal();
        // setMaxSize may have stored another maximum since. Applied before the geometry, it also
        // limits the size that is restored.
        setMaximumSize(maximum_);
        setGeometry(normalGeometry_);
    }
}

void Z7SWindow::dragEnterEvent(QDragEnterEvent* event) { InspectorView::dragFilesMoved(event); }

void Z7SWindow::dragMoveEvent(QDragMoveEvent* event) { InspectorView::dragFilesMoved(event); }

void Z7SWindow::dropEvent(QDropEvent* event) { InspectorView::dropFiles(event); }

void Z7SWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Taken from the window's state, not from setFullScreen, so it also holds when the window
    // system changes the state.
    if (event->type() == QEvent::WindowStateChange && leaveFullScreen_) leaveFullScreen_->setEnabled(isFullScreen());
    // Keys reach the view through the scroll area, so the area takes the focus whenever the window
    // becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && area_) area_->setFocus();
}

// Returning false keeps Qt from using Tab to move the focus away.
bool Z7SWindow::focusNextPrevChild(bool) { return false; }
