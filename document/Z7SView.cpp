/*
 * Turns mouse, key and pasteboard requests into calls on the owning document. A press fixes the
 * visible rectangle, the rotation anchor and the choice between turning and moving; the drags and
 * the release that follow reuse them, so mouseDown has to come first. Copy and the Services answer
 * both go through copyTo, which writes nothing while the owner is incomplete.
 */
#include "document/Z7SView.h"

#include <algorithm>

#include "document/ImageFile.h"
#include "engine/AppReq.h"
#include "engine/CompactBitmap.h"
#include "platform/foundation/Pasteboard.h"

void Z7SView::drawRect(Rect rect) {
    if (disabled_ == 0) BitmapView::drawRect(rect);
}

// A point at view x 130, with the visible rectangle starting at 100 when the press came, gives 30;
// scrolling during the drag does not shift that base.
Point Z7SView::dragPoint(const Event& event) const {
    const Point p = convertPointFromWindow(event.locationInWindow);
    return {p.x - dragVisible_.x(), p.y - dragVisible_.y()};
}

void Z7SView::applyDragPoint(const Event& event) {
    const Point q = dragPoint(event);
    if (dragRotates_)
        owner()->rotateDividerTo(q, dragAnchor_);
    else
        owner()->moveDividerTo(q);
}

void Z7SView::mouseDown(const Event& event) {
    if (!owner()) return;
    // Set before isRotationMode is asked, because dragPoint subtracts it.
    dragVisible_ = visibleRect();
    dragAnchor_ = owner()->rotationAnchor();
    dragRotates_ = owner()->isRotationMode(dragPoint(event));
    applyDragPoint(event);
}

void Z7SView::mouseDragged(const Event& event) {
    if (owner()) applyDragPoint(event);
}

void Z7SView::mouseUp(const Event& event) {
    if (owner()) applyDragPoint(event);
}

void Z7SView::keyDown(const Event& event) {
    if (event.characters.empty() || event.characters[0] != '\t' || !owner()) return;
    owner()->toggleDivider();
    if (AppReq* requests = AppReq::current()) requests->drawMainWindow();
}

void Z7SView::copy() {
    if (AppReq* requests = AppReq::current()) copyTo(requests->pasteboard());
}

void Z7SView::copyTo(Pasteboard& pasteboard) {
    if (owner() && !owner()->isComplete()) return;  // a preview is not the file's picture
    pasteboard.declareTypes({TIFFType}, nullptr);
    if (bitmap()) pasteboard.setData(bitmap()->TIFFRepresentation(), TIFFType);
}

Z7SView* Z7SView::validRequestorForSendType(const std::string& sendType, const std::string& returnType) {
    return sendType == TIFFType && returnType.empty() ? this : nullptr;
}

bool Z7SView::writeSelectionToPasteboard(Pasteboard& pasteboard, const std::vector<std::string>& types) {
    if (std::find(types.begin(), types.end(), TIFFType) == types.end()) return false;
    // copyTo makes this test too but returns nothing, so the refusal is reported here.
    if (owner() && !owner()->isComplete()) return false;
    copyTo(pasteboard);
    return true;
}
