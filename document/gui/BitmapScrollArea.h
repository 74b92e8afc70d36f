#pragma once

#include <QAbstractScrollArea>
#include <QSize>

#include "document/BitmapScroll.h"
#include "platform/gui/ActivatingClick.h"
#include "platform/view/Event.h"
#include "platform/view/ViewHostInterface.h"

class QComboBox;
class Z7SView;

// The scroll view of a document window over the zoomed picture. The viewport is the only
// painted widget, whatever the zoom: the scroll bars span the document view's size, and every
// scroll step and resize repaints the whole viewport through the view, which hands the visible
// rectangle to the active tool. The zoom chooser sits beside the horizontal scroll bar. A
// picture smaller than the viewport sits at its top-left corner on white. Ctrl with the wheel,
// and a pinch, zoom through the chooser's factors around the point under the mouse; Shift with
// the wheel scrolls sideways.
class BitmapScrollArea : public QAbstractScrollArea, public BitmapScroll, public ViewHostInterface {
public:
    BitmapScrollArea(BitmapWindow* window, QWidget* parent);
    ~BitmapScrollArea() override;

    void setDocumentView(Z7SView* view);
    QComboBox* zoomChooser() const { return zoomChooser_; }
    // What the scroll view adds around its viewport: scroll bars, zoom chooser and border.
    QSize chromeSize() const;

    // BitmapScroll
    BitmapWindow* window() const override { return window_; }
    void scrollToPoint(Point origin) override;
    void setScrollsDynamically(bool flag) override;

    // ViewHostInterface
    void viewNeedsDisplay(View& view) override;
    void displayView(View& view) override;
    Rect visibleRectOfView(const View& view) const override;
    void viewFrameDidChange(View& view) override;

protected:
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    Size documentSize() const;
    // The clip origin within the document; the scroll bars show it.
    void clampOrigin();
    void showOriginInScrollBars();
    Event mouseEvent(const QMouseEvent& event, Event::Type type) const;
    // One step of the chooser up or down, keeping the point of the viewport where it is.
    void zoomAt(QPointF point, int direction);

    BitmapWindow* window_;
    Z7SView* view_ = nullptr;
    QComboBox* zoomChooser_;
    Point origin_;           // the lower-left corner of the visible rectangle, view coordinates
    bool showing_ = false;   // the scroll bars are being set from origin_
    bool tracking_ = false;  // a press went to the view; its drags and release follow
    int wheelZoom_ = 0;      // the Ctrl+wheel turn not yet used, in eighths of a degree
    double pinch_ = 0;       // the pinch not yet used
    ActivatingClick activatingClick_{this};
};
