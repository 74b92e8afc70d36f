#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/view/Event.h"
#include "platform/view/ViewHostInterface.h"

class Graphics;

// A custom-drawn view. Its frame places it in its window's coordinates; its bounds are the
// coordinates it draws and receives events in, y up. Until bounds are set they follow the
// frame's size with their origin at 0, 0; once set they stay as set whatever the frame does,
// and the drawing is scaled to fill the frame.
class View {
public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Rect frame() const { return frame_; }
    // Subclasses that lay out their bounds from the frame override this and call it first.
    virtual void setFrame(Rect frame);
    void setFrameOrigin(Point origin) { setFrame({origin, frame_.size}); }
    void setFrameSize(Size size) { setFrame({frame_.origin, size}); }

    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    void setBoundsOrigin(Point origin) { setBounds({origin, bounds_.size}); }
    void setBoundsSize(Size size) { setBounds({bounds_.origin, size}); }

    // Between the window's coordinates and the bounds.
    Point convertPointFromWindow(Point p) const;
    Point convertPointToWindow(Point p) const;
    Rect convertRectFromWindow(Rect r) const;
    Rect convertRectToWindow(Rect r) const;

    // The part of the bounds on screen: all of them without a host.
    Rect visibleRect() const;

    virtual void drawRect(Rect rect);
    // Draws the part of the view given in frame coordinates relative to its lower-left corner
    // into a context whose origin is that corner: sets up the bounds transform, makes the
    // context current and calls drawRect with the part in bounds coordinates.
    void drawInContext(Graphics& graphics, Rect dirty);

    virtual void mouseDown(const Event& event);
    virtual void mouseDragged(const Event& event);
    virtual void mouseUp(const Event& event);
    virtual void rightMouseDown(const Event& event);
    virtual void keyDown(const Event& event);
    // Whether a click into an inactive window also acts on the view.
    virtual bool acceptsFirstMouse(const Event* event) const;
    virtual bool acceptsFirstResponder() const;
    // An opaque view covers all of its area when it draws.
    virtual bool isOpaque() const;

    void setNeedsDisplay(bool flag);
    void display();

    ViewHostInterface* host() const { return host_; }
    void setHost(ViewHostInterface* host) { host_ = host; }

private:
    Rect frame_;
    Rect bounds_;
    bool boundsSet_ = false;
    ViewHostInterface* host_ = nullptr;
};
