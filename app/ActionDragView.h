#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "platform/foundation/Pasteboard.h"

class QMimeData;

// The action well of the tool inspector: dragging from it hands the active tool's settings to
// another program as an action description. The drag carries one type, and its data — a
// property list, an array holding the description — is made only when a receiver reads it,
// from the settings at that moment.
class ActionDragView : public QWidget, public PasteboardOwner {
public:
    // The pasteboard type of an action description.
    static const std::string actionType;

    explicit ActionDragView(QWidget* parent = nullptr);
    ~ActionDragView() override;

    static std::vector<std::string> types() { return {actionType}; }
    // Where the icon's top-left corner goes: the icon centred.
    QPoint imageOrigin() const;
    // Declares the drag pasteboard's types with the well as owner and answers the drag data
    // for them (taken by the QDrag). Nothing is provided yet.
    QMimeData* prepareDragPasteboard();

    // The active module's description, as a one-element array, for the action type only;
    // nothing without an active module.
    void provideDataForType(Pasteboard& pasteboard, const std::string& type) override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static const QImage& icon();

    int declaredChangeCount_ = -1;  // of the drag pasteboard, while we own it
};
