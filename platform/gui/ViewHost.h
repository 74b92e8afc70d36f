#pragma once

#include <QWidget>

#include <memory>

#include "platform/view/View.h"
#include "platform/view/ViewHostInterface.h"

// A widget that puts a core View on screen: it paints the view through a QPainterGraphics,
// turns Qt's mouse and key events into the view's events (y up, in the view's window
// coordinates) and follows the view's frame size. Press, drags and release reach the view as
// mouseDown, mouseDragged and mouseUp; a press into an inactive window only activates it
// unless the view accepts the first mouse.
class ViewHost : public QWidget, public ViewHostInterface {
public:
    explicit ViewHost(QWidget* parent = nullptr);
    ~ViewHost() override;

    View* view() const { return view_.get(); }
    // The widget takes the view's frame size, or gives the view its own when the frame is empty.
    void setView(std::shared_ptr<View> view);

    void viewNeedsDisplay(View& view) override;
    void displayView(View& view) override;
    Rect visibleRectOfView(const View& view) const override;
    void viewFrameDidChange(View& view) override;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Event mouseEvent(const QMouseEvent& event, Event::Type type, int clickCount) const;
    void press(QMouseEvent* event, int clickCount);

    std::shared_ptr<View> view_;
    bool tracking_ = false;  // a left press went to the view; its drags and release follow
};
