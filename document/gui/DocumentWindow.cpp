/*
 * Puts a scroll area into a top-level Qt window and connects both to a document through
 * loadInterface. Sizes cross between Qt's content geometry and frames with decorations, whose y
 * runs upward, by adding or removing the margins. Closing passes through closeEvent, the inherited
 * close and closeNow, with closing_ carrying the decision back to the event. In full screen,
 * requests to size or move the window are left out, and the picture's maximum size is only
 * remembered.
 */
#include "document/gui/DocumentWindow.h"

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
#include "platform/gui/AlertPanel.h"
#include "platform/gui/CellBindings.h"
#include "platform/gui/ScreenGeometry.h"
#include "platform/gui/ScreenProfile.h"
#include "platform/view/Matrix.h"
#include "toolkit/gui/InspectorView.h"

namespace {

int whole(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Has to run before documents are opened, since they get their windows through this loader.
void DocumentWindow::install() { ImageFile::setInterfaceLoader(loadInterface); }

bool DocumentWindow::loadInterface(const std::shared_ptr<ImageFile>& owner) {
    // No smart pointer holds the window: WA_DeleteOnClose makes Qt delete it after it closes. The
    // window and the scroll area keep plain pointers to the view, which is handed to the document
    // as a shared one.
    auto* window = new DocumentWindow;
    auto view = std::make_shared<Z7SView>();
    window->view_ = view.get();
    window->area_->setDocumentView(view.get());
    window->setOwner(owner.get());
    window->setScroll(window->area_);
    window->setDocument(owner);
    owner->setWindow(window);
    owner->setScroll(window->area_);
    owner->setView(view);
    std::shared_ptr<Matrix> popup = BitmapController::zoomItems();
    // The chooser and the document get the same Matrix, so both work on one set of zoom items.
    bindComboBox(window->area_->zoomChooser(), popup);
    owner->setZoomPopup(popup);
    return true;
}

DocumentWindow::DocumentWindow() : area_(new BitmapScrollArea(this, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    setMinimumSize(220, 140);
    copy_ = new QAction(this);
    copy_->setShortcut(QKeySequence::Copy);
    connect(copy_, &QAction::triggered, this, [this] { if (view_) view_->copy(); });
    addAction(copy_);
    auto* closing = new QAction(this);
    closing->setShortcut(QKeySequence::Close);
    // close here is the one inherited from Z7SWindow, so the shortcut asks about an edited
    // document; QWidget's own close is called from closeNow.
    connect(closing, &QAction::triggered, this, [this] { close(); });
    addAction(closing);
    leaveFullScreen_ = new QAction(this);
    leaveFullScreen_->setShortcut(Qt::Key_Escape);
    leaveFullScreen_->setEnabled(false);  // the key is the view's otherwise
    connect(leaveFullScreen_, &QAction::triggered, this, [this] { setFullScreen(false); });
    addAction(leaveFullScreen_);
    setAcceptDrops(true);
}

DocumentWindow::~DocumentWindow() {
    // The scroll view lets go of the document view before the document (and the view) go.
    delete area_;
    // Deleting the child by hand also takes it off Qt's list of children, so QWidget's destructor
    // does not delete it again. changeEvent tests this pointer.
    area_ = nullptr;
}


Rect DocumentWindow::frame() const {
    return ScreenGeometry::fromQt(geometry().marginsAdded(ScreenGeometry::frameMargins(*this)));
}

// A minimum content of 220 by 140 with margins of 4 at the left, right and bottom and 28 at the
// top gives a frame of 228 by 172.
Size DocumentWindow::minSize() const {
    const QMargins m = ScreenGeometry::frameMargins(*this);
    return {float(minimumWidth() + m.left() + m.right()), float(minimumHeight() + m.top() + m.bottom())};
}

void DocumentWindow::setMaxSize(Size size) {
    maxSize_ = size;
    const Size content = contentRectForFrameRect(Rect(Point{}, size)).size;
    // The maximum never falls below the minimum: a frame 208 wide with side margins of 4 leaves a
    // content of 200, which is raised to 220. The result is stored in full screen too, for
    // setFullScreen to apply on the way back.
    maximum_ = QSize(std::max(whole(content.width), minimumWidth()), std::max(whole(content.height), minimumHeight()));
    if (!isFullScreen()) setMaximumSize(maximum_);
}

void DocumentWindow::setContentSize(Size size) {
    if (!isFullScreen()) resize(whole(size.width), whole(size.height));
}

void DocumentWindow::setFrameTopLeftPoint(Point topLeft) {
    if (!isFullScreen()) move(ScreenGeometry::topLeftToQt(topLeft));
}

// The origin is the lower-left corner, so the bottom margin moves y and both margins add to the
// height: content y 100 and height 300 with margins of 28 above and 4 below give y 96 and height
// 332. contentRectForFrameRect is the exact inverse.
Rect DocumentWindow::frameRectForContentRect(Rect c) const {
    const QMargins m = ScreenGeometry::frameMargins(*this);
    return {c.x() - m.left(), c.y() - m.bottom(), c.width() + m.left() + m.right(),
            c.height() + m.top() + m.bottom()};
}

Rect DocumentWindow::contentRectForFrameRect(Rect f) const {
    const QMargins m = ScreenGeometry::frameMargins(*this);
    return {f.x() + m.left(), f.y() + m.bottom(), f.width() - m.left() - m.right(),
            f.height() - m.top() - m.bottom()};
}

Size DocumentWindow::scrollFrameSizeForContentSize(Size content) const {
    const QSize chrome = area_->chromeSize();
    return {content.width + chrome.width(), content.height + chrome.height()};
}

float DocumentWindow::scrollViewOriginY() const {
    const QWidget* bar = layout()->menuBar();
    return bar ? float(bar->sizeHint().height()) : 0;
}

Size DocumentWindow::screenSize() const {
    const QSize size = ScreenGeometry::availableGeometry(*this).size();
    return {float(size.width()), float(size.height())};
}

std::shared_ptr<const Data> DocumentWindow::screenProfile() const { return ScreenProfile::current(); }

// A plain switch, not a count: one enableFlushWindow ends any number of these.
void DocumentWindow::disableFlushWindow() { setUpdatesEnabled(false); }

void DocumentWindow::enableFlushWindow() { setUpdatesEnabled(true); }

void DocumentWindow::flushWindow() { update(); }

void DocumentWindow::setTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void DocumentWindow::setTitleWithRepresentedFilename(const std::string& path) {
    // Qt derives the title from the file path only while no title is set, so an earlier one has to
    // be cleared.
    setWindowTitle(QString());
    setWindowFilePath(QString::fromStdString(path));
}

// Qt's modified flag is where the edited state is kept; the inherited close reads it back through
// isDocumentEdited.
void DocumentWindow::setDocumentEdited(bool flag) { setWindowModified(flag); }

bool DocumentWindow::isDocumentEdited() const { return isWindowModified(); }

void DocumentWindow::center() {
    const QRect screen = ScreenGeometry::availableGeometry(*this);
    // The companion on screen tells the decorations a window gets before this one has any.
    const bool companion = companion_ && companion_->isVisible();
    // Called for its effect alone, before the margins of this window are asked for.
    if (companion) ScreenGeometry::frameMargins(*companion_);
    const QRect outer = geometry().marginsAdded(ScreenGeometry::frameMargins(*this));
    std::vector<const DocumentWindow*> others;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* other = dynamic_cast<const DocumentWindow*>(widget); other && other != this && other->isVisible())
            others.push_back(other);
    // Qt promises no order for its top-level widgets; sorting by serial_ hands the placement the
    // windows from the oldest to the newest.
    std::sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->serial_ < b->serial_; });
    std::vector<Rect> open;
    for (const DocumentWindow* other : others) open.push_back(other->frame());
    const Rect panel = companion ? ScreenGeometry::fromQt(companion_->frameGeometry()) : Rect();
    if (const std::optional<Point> topLeft = WindowPlacement::topLeftFor(
            ScreenGeometry::fromQt(outer).size, ScreenGeometry::fromQt(screen), panel, open))
        return setFrameTopLeftPoint(*topLeft);
    // Reached when the placement finds no spot. move places the frame, not the content, so the
    // outer size is centred: a frame 800 wide on a screen 1920 wide starting at 0 goes to x 560.
    move(screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2);
}

void DocumentWindow::makeKeyAndOrderFront() {
    show();
    raise();
    activateWindow();
    area_->setFocus(Qt::ActiveWindowFocusReason);
}

void DocumentWindow::closeNow() {
    // Set before QWidget::close, whose closeEvent reads it and would otherwise ask again.
    closing_ = true;
    // Inside a close event the event itself closes the window (Qt ignores a nested close).
    if (!inCloseEvent_ && !QWidget::close()) {
        // The window stayed open, so the next attempt has to ask afresh.
        closing_ = false;
        return;
    }
    // The window and its document go when the event loop next runs; the history goes now.
    if (document()) document()->history().clear();
}

Z7SWindow::PromptAnswer DocumentWindow::runClosePrompt(const ClosePrompt& prompt) {
    switch (AlertPanel::run({prompt.title, prompt.message, prompt.defaultButton, prompt.alternateButton,
                             prompt.otherButton})) {
    case AlertPanel::Answer::Default: return PromptAnswer::Default;
    case AlertPanel::Answer::Alternate: return PromptAnswer::Alternate;
    case AlertPanel::Answer::Other: break;
    }
    // Whatever is neither of the two other answers counts as Other, which keeps the window open.
    return PromptAnswer::Other;
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        // Tells closeNow to leave the closing to this event. If the prompt is cancelled or the
        // save fails, closing_ is still false afterwards and the event is refused.
        inCloseEvent_ = true;
        close();
        inCloseEvent_ = false;
    }
    event->setAccepted(closing_);
}

void DocumentWindow::setFullScreen(bool on) {
    // A second call with true would otherwise store the full screen's geometry as the one to
    // return to.
    if (on == isFullScreen()) return;
    if (on) {
        normalGeometry_ = geometry();
        // The picture's maximum would keep the window from filling the screen.
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
    } else {
        showNormal();
        // The maximum may have changed in the meantime through setMaxSize. It comes before the
        // geometry, so a window now too large for the picture is cut down to it.
        setMaximumSize(maximum_);
        setGeometry(normalGeometry_);
    }
}

void DocumentWindow::dragEnterEvent(QDragEnterEvent* event) { InspectorView::dragFilesMoved(event); }

void DocumentWindow::dragMoveEvent(QDragMoveEvent* event) { InspectorView::dragFilesMoved(event); }

void DocumentWindow::dropEvent(QDropEvent* event) { InspectorView::dropFiles(event); }

void DocumentWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Follows the actual window state, so Escape goes back to the view even when the window system
    // ends full screen by itself.
    if (event->type() == QEvent::WindowStateChange && leaveFullScreen_) leaveFullScreen_->setEnabled(isFullScreen());
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && area_) area_->setFocus();
}

bool DocumentWindow::focusNextPrevChild(bool) { return false; }
