#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"

class BitmapScroll;
class BitmapView;
class BitmapWindow;
class CompactBitmap;
class Control;
class Matrix;

// The zoom and scroll controller of a document window: it owns the picture shown, keeps the
// zoom factor, sizes the view and the window for the zoomed picture, keeps the zoom pop-up in
// step and scrolls a picture point to the middle.
//
// The pop-up's items (the rows of a one-column matrix) have the zoom factor times 1000 as tag
// and "%d%%" of tag / 10 as title, in ascending order of tag; at most one temporary item with
// tag -1 stands for a factor without an item of its own.
class BitmapController {
public:
    BitmapController();
    virtual ~BitmapController();
    BitmapController(const BitmapController&) = delete;
    BitmapController& operator=(const BitmapController&) = delete;

    // Sets up the window for the picture at zoom 1; false when the interface could not be
    // made (init fails).
    virtual bool initBitmap(std::shared_ptr<CompactBitmap> bitmap);

    // The centre is in picture coordinates. A factor equal to the current one does nothing
    // unless forced.
    void zoomToFactor(double factor, bool force, Point center);
    // Keeps the picture point in the middle of the visible area in the middle.
    void zoomToFactor(double factor, bool force);
    // Zooms so that the rectangle (view coordinates) fills the visible area, up to 32.
    void zoomToSelection(Rect rect);
    // The pop-up's action.
    void zoomChanged(Control& sender);
    // Scrolls the point (view coordinates) to the middle of the visible area, never to a
    // negative origin.
    void scrollToCenterAt(float x, float y);
    // Cuts a frame size that comes within 72 points of the screen's width or height to 7/8
    // of it.
    void correctFrameSize(Size* size) const;
    // The window delegate's answer to a resize: within the minimum and maximum size.
    Size windowWillResize(BitmapWindow& window, Size proposed) const;

    // The chooser's next factor above (direction > 0) or below (direction < 0) the factor;
    // the factor itself when there is none.
    static double steppedZoom(double zoom, int direction);
    // The largest factor at which the whole picture of the size (points) fits the area, at
    // most 32; 1 for an empty picture.
    static double fitZoom(Size picture, Size area);
    // Zoom In and Zoom Out: the chooser's next factor, keeping the middle in the middle.
    void zoomStep(int direction);
    // Fit in Window: the whole picture in the scroll view of the window as it is now.
    void zoomToFit();
    // Zooms so that the picture point under the view point (view coordinates) stays where it
    // is on the screen, as the window keeps its top-left corner.
    void zoomAround(double factor, Point anchor);
    // The clip view's size in the window's current frame: the content less the space below
    // the scroll view, the scrollers and the border.
    Size clipSize() const;

    double zoom() const { return zoom_; }
    double pureZoom() const { return zoom_; }
    const std::shared_ptr<CompactBitmap>& bitmap() const { return bit_; }
    BitmapView* view() const { return view_.get(); }
    BitmapWindow* window() const { return window_; }
    BitmapScroll* scroll() const { return scroll_; }
    // The items of a zoom pop-up: 12 %, 25 %, 50 %, 100 %, 200 % and 400 %.
    static std::shared_ptr<Matrix> zoomItems();
    const std::shared_ptr<Matrix>& zoomPopup() const { return zoomPopup_; }
    bool liveScrollers() const { return true; }
    // Called after every change of the view's size.
    virtual void viewDidResize() {}

    // The outlets, connected when the interface is made.
    void setScroll(BitmapScroll* scroll) { scroll_ = scroll; }
    void setView(std::shared_ptr<BitmapView> view) { view_ = std::move(view); }
    void setWindow(BitmapWindow* window) { window_ = window; }
    void setZoomPopup(std::shared_ptr<Matrix> popup);

protected:
    // zoom 1, no picture, no offsets; a subclass makes its interface here and answers
    // whether it could.
    virtual bool init();
    void setBitmapField(std::shared_ptr<CompactBitmap> bitmap) { bit_ = std::move(bitmap); }

private:
    void updateZoomPopup(double factor);
    void setViewSize(Size size);
    // Zooming's steps up to the view's new size, with flushing suspended; false when the
    // factor is the current one and not forced.
    bool beginZoom(double factor, bool force);
    void endZoom();
    // Scrolls the clip view to the origin, never negative, on whole numbers.
    void scrollClipTo(float ox, float oy);

    BitmapScroll* scroll_ = nullptr;
    std::shared_ptr<BitmapView> view_;
    BitmapWindow* window_ = nullptr;
    std::shared_ptr<Matrix> zoomPopup_;
    double zoom_ = 1;
    std::shared_ptr<CompactBitmap> bit_;
    float xOffs_ = 0, yOffs_ = 0;
};
