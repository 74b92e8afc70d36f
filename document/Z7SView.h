#pragma once

#include <string>
#include <vector>

#include "document/BitmapView.h"

class Pasteboard;

// The document view of document windows: drawing that can be suspended, the divider under
// the mouse (a press in the central region or away from the line moves it, a press near the
// line close to an edge turns it; the choice holds for the whole drag), Tab toggling divider
// and labels, Copy and the Services answers. Copy puts the committed picture on the
// pasteboard as TIFF in the picture's own compression; neither gives a preview that stands in
// for the picture (see ImageFile::isComplete).
class Z7SView : public BitmapView {
public:
    static constexpr const char* TIFFType = "image/tiff";

    bool acceptsFirstResponder() const override { return true; }

    // Nested suspensions of drawing; resuming never goes below none.
    void disableDisplay() { ++disabled_; }
    void reenableDisplay() { if (disabled_ > 0) --disabled_; }

    void drawRect(Rect rect) override;
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    void mouseUp(const Event& event) override;
    // Tab toggles the document's divider and labels; every other key is ignored.
    void keyDown(const Event& event) override;

    // Copy to the application's pasteboard.
    void copy();
    void copyTo(Pasteboard& pasteboard);

    // Services: the view sends TIFF and takes nothing back.
    Z7SView* validRequestorForSendType(const std::string& sendType, const std::string& returnType);
    bool writeSelectionToPasteboard(Pasteboard& pasteboard, const std::vector<std::string>& types);

private:
    // The press's point relative to the visible rectangle of the press.
    Point dragPoint(const Event& event) const;
    void applyDragPoint(const Event& event);

    int disabled_ = 0;
    Rect dragVisible_;
    Point dragAnchor_;
    bool dragRotates_ = false;
};
