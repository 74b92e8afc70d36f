#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/BoxLoan.h"
#include "toolkit/InspectorHost.h"

class WidgetBox;

// Shows an inspector's active box, placed by the alignments, and takes picture files dropped
// on it. A box is borrowed from the view it was in and handed back there when another one
// replaces it (BoxLoan), so it can be shown in the inspector and later again in its own window.
class InspectorView : public QWidget, public InspectorHost, private BoxLoan<QPointer<QWidget>>::Views {
public:
    explicit InspectorView(QWidget* parent = nullptr);

    void setInspector(InspectorBox* box) override;
    // Puts the current box back into the view it came from; it stays the current box.
    void invalidate();

    // The handling of picture files dragged over and dropped on a widget, for every widget
    // that opens them as this view does.
    static void dragFilesMoved(QDragMoveEvent* event);
    static void dropFiles(QDropEvent* event);

    QWidget* currBox() const { return loan_.current(); }
    QWidget* boxMother() const { return loan_.mother(); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The box keeps its alignment when the host changes size.
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> superview(const QPointer<QWidget>& view) const override;
    void moveInto(const QPointer<QWidget>& view, const QPointer<QWidget>& superview) override;
    void placeCurrentBox();

    BoxLoan<QPointer<QWidget>> loan_{this, *this};
};
