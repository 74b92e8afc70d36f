/*
 * Each render call becomes one Operation at the end of a list. record() appends it with a copy of
 * the current state, and the render method then fills in the fields of its kind through the
 * returned reference.
 */
#include "platform/view/RecordingGraphics.h"

RecordingGraphics::Operation& RecordingGraphics::record(Operation::Kind kind) {
    Operation op;
    op.kind = kind;
    op.state = state();
    operations_.push_back(std::move(op));
    // Good only until the next record(), when the vector may move its elements.
    return operations_.back();
}

// A frameRect() of more than 2 units each way arrives as four of these, one for each edge.
void RecordingGraphics::renderRect(Rect rect) { record(Operation::FillRect).rect = rect; }

void RecordingGraphics::renderFill(const Path& path) { record(Operation::Fill).path = path; }

void RecordingGraphics::renderStroke(const Path& path) { record(Operation::Stroke).path = path; }

void RecordingGraphics::renderComposite(const Raster& raster, Point deviceAt) {
    Operation& op = record(Operation::Composite);
    // Only the address is kept, so the size is copied below to remain readable without the raster.
    op.raster = &raster;
    op.point = deviceAt;
    op.width = raster.width;
    op.height = raster.height;
}

void RecordingGraphics::renderBitmap(Rect rect, const uint8_t* pixels, int width, int height,
                                     int bytesPerRow) {
    Operation& op = record(Operation::DrawBitmap);
    op.rect = rect;
    op.width = width;
    op.height = height;
    // With width 10 and 32 bytes per row, 30 bytes of each row are kept and 2 skipped. Copying is
    // necessary because drawBitmap() reuses its conversion buffer.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    op.rgb.reserve(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(bytesPerRow);
        op.rgb.insert(op.rgb.end(), row, row + rowBytes);
    }
}

void RecordingGraphics::renderText(const std::string& text, Point at) {
    Operation& op = record(Operation::ShowText);
    op.text = text;
    op.point = at;
}
