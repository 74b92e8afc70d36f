#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

#include "document/Z7SWindow.h"

class BitmapScrollArea;
class ImageFile;
class Z7SView;

// The document window on the desktop: the scroll view with the zoom chooser and the document
// view, the title naming the file with the edited mark, Copy, and the alert of the close
// prompt. Frames include the decorations the window system reports. The window deletes itself
// when closed, and with it its document. It opens beside the companion panel or cascading from
// the other document windows (WindowPlacement), takes picture files dropped on it as the
// inspector does, and may cover the whole screen until Escape.
class DocumentWindow : public QWidget, public Z7SWindow {
public:
    // Makes documents open in these windows.
    static void install();
    // The window of a new document, connected to it as its interface; the window is hidden
    // until the document shows it.
    static bool loadInterface(const std::shared_ptr<ImageFile>& owner);

    // The panel that new document windows open beside (the tool inspector).
    static void setCompanionPanel(QWidget* panel) { companion_ = panel; }

    ~DocumentWindow() override;

    Z7SView* view() const { return view_; }
    BitmapScrollArea* scrollArea() const { return area_; }
    // Copy of the picture (the window's own key); the application enables it.
    QAction* copyAction() const { return copy_; }

    Rect frame() const override;
    Size minSize() const override;
    Size maxSize() const override { return maxSize_; }
    void setMaxSize(Size size) override;
    void setContentSize(Size size) override;
    void setFrameTopLeftPoint(Point topLeft) override;
    Rect frameRectForContentRect(Rect content) const override;
    Rect contentRectForFrameRect(Rect frame) const override;
    Size scrollFrameSizeForContentSize(Size content) const override;
    // The window's content besides the scroll view: the menu bar above it, when it has one.
    float scrollViewOriginY() const override;
    Size screenSize() const override;
    std::shared_ptr<const Data> screenProfile() const override;
    void disableFlushWindow() override;
    void enableFlushWindow() override;
    void flushWindow() override;
    void setTitle(const std::string& title) override;
    void setTitleWithRepresentedFilename(const std::string& path) override;
    void setDocumentEdited(bool flag) override;
    bool isDocumentEdited() const override;
    void center() override;
    void makeKeyAndOrderFront() override;
    using Z7SWindow::close;

    // The whole screen, without the maximum size the picture sets; off restores the window as
    // it was. Meanwhile zooming leaves the window as it is.
    void setFullScreen(bool on);

protected:
    PromptAnswer runClosePrompt(const ClosePrompt& prompt) override;
    void closeNow() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    DocumentWindow();

    static inline QPointer<QWidget> companion_;
    static inline int made_ = 0;
    const int serial_ = ++made_;  // the order in which windows were made
    QAction* leaveFullScreen_ = nullptr;
    QAction* copy_ = nullptr;
    QRect normalGeometry_;
    QSize maximum_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};  // the content's, for the picture
    BitmapScrollArea* area_;
    Z7SView* view_ = nullptr;
    Size maxSize_{1e6f, 1e6f};
    bool closing_ = false;
    bool inCloseEvent_ = false;
};
