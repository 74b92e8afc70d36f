#pragma once

#include "platform/foundation/Geometry.h"

class BitmapWindow;
class View;

// The scroll view of a document window. The clip origin is the lower-left corner of the
// visible rectangle in the document view's coordinates; the window system keeps it within the
// document at the far edges.
class BitmapScroll {
public:
    virtual ~BitmapScroll();

    View* image() const { return image_; }
    void setImage(View* view) { image_ = view; }

    virtual BitmapWindow* window() const = 0;
    virtual void scrollToPoint(Point origin) = 0;
    // After the clip view moved: the scroll bars follow, then "DocScrolled" goes out with the
    // window as object.
    virtual void reflectScrolledClipView();
    virtual void tile() {}
    // Whether the view redraws while a scroller is dragged.
    virtual void setScrollsDynamically(bool flag) = 0;

private:
    View* image_ = nullptr;
};
