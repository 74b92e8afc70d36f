#pragma once

#include "platform/foundation/Geometry.h"

class View;

// What puts a view on a screen: it redraws the view when asked and knows which part of it can
// be seen. Rectangles are in the view's frame coordinates relative to its lower-left corner.
class ViewHostInterface {
public:
    virtual ~ViewHostInterface() = default;

    // Redraw the view soon (from the event loop).
    virtual void viewNeedsDisplay(View& view) = 0;
    // Redraw the view now.
    virtual void displayView(View& view) = 0;
    // The part of the view that can be seen; empty when it is not on screen.
    virtual Rect visibleRectOfView(const View& view) const = 0;
    // The view's frame changed; the host follows its size.
    virtual void viewFrameDidChange(View& view) = 0;
};
