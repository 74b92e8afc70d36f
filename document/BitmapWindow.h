#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Geometry.h"

class BitmapController;
class BitmapScroll;

// A window that shows a controller's picture in a scroll view, and computes the frame sizes
// for a picture size. The window system answers the operations below; frames are in screen
// coordinates with y up, sizes in points, and include the window decorations as the window
// system reports them.
class BitmapWindow {
public:
    virtual ~BitmapWindow();

    BitmapController* owner() const { return owner_; }
    void setOwner(BitmapController* owner) { owner_ = owner; }
    BitmapScroll* scroll() const { return scroll_; }
    void setScroll(BitmapScroll* scroll) { scroll_ = scroll; }

    virtual bool canBecomeKeyWindow() const { return false; }
    virtual bool canBecomeMainWindow() const { return false; }

    // The frame size that shows a zoomed picture of the given size whole, with both scrollers
    // and the space below the scroll view; it also becomes the window's maximum size.
    Size getFrameSize(Size docSize);
    // Sizes the window so that its frame gets the size, but not below the minimum size.
    void sizeFrameFromDoc(Size frameSize);

    virtual Rect frame() const = 0;
    virtual Size minSize() const = 0;
    virtual Size maxSize() const = 0;
    virtual void setMaxSize(Size size) = 0;
    virtual void setContentSize(Size size) = 0;
    virtual void setFrameTopLeftPoint(Point topLeft) = 0;
    virtual Rect frameRectForContentRect(Rect content) const = 0;
    virtual Rect contentRectForFrameRect(Rect frame) const = 0;
    // The frame size of the window's scroll view around a document of the size, with both
    // scrollers and its border.
    virtual Size scrollFrameSizeForContentSize(Size content) const = 0;
    // The y origin of the scroll view's frame in the window's content.
    virtual float scrollViewOriginY() const = 0;
    // The size of the part of the screen the window is on that windows may use.
    virtual Size screenSize() const = 0;
    // The ICC profile of the screen the document is shown on; nullptr or empty for sRGB.
    virtual std::shared_ptr<const Data> screenProfile() const { return nullptr; }

    // Window changes made between these two show as one.
    virtual void disableFlushWindow() = 0;
    virtual void enableFlushWindow() = 0;
    virtual void flushWindow() = 0;

    virtual void setTitle(const std::string& title) = 0;
    // The title names the file the way the desktop shows a document.
    virtual void setTitleWithRepresentedFilename(const std::string& path) = 0;
    virtual void setDocumentEdited(bool flag) = 0;
    virtual bool isDocumentEdited() const = 0;
    virtual void center() = 0;
    virtual void makeKeyAndOrderFront() = 0;
    virtual void close() = 0;

private:
    BitmapController* owner_ = nullptr;
    BitmapScroll* scroll_ = nullptr;
};
