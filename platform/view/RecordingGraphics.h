#pragma once

#include <string>
#include <vector>

#include "platform/view/Graphics.h"

// A Graphics that draws nothing and keeps a list of what it was asked to draw, each operation
// with the graphics state in effect. Tests compare the list with what a view should draw.
class RecordingGraphics : public Graphics {
public:
    struct Operation {
        enum Kind { FillRect, Fill, Stroke, Composite, DrawBitmap, ShowText };
        Kind kind;
        State state;
        Rect rect;                         // FillRect, DrawBitmap
        Path path;                         // Fill, Stroke
        const Raster* raster = nullptr;    // Composite: which picture (not owned)
        Point point;                       // Composite: device point; ShowText: user point
        int width = 0, height = 0;         // DrawBitmap
        std::vector<uint8_t> rgb;          // DrawBitmap: the rows without their padding
        std::string text;                  // ShowText
    };

    const std::vector<Operation>& operations() const { return operations_; }
    void clear() { operations_.clear(); }

protected:
    void renderRect(Rect rect) override;
    void renderFill(const Path& path) override;
    void renderStroke(const Path& path) override;
    void renderComposite(const Raster& raster, Point deviceAt) override;
    void renderBitmap(Rect rect, const uint8_t* pixels, int width, int height,
                      int bytesPerRow) override;
    void renderText(const std::string& text, Point at) override;

private:
    Operation& record(Operation::Kind kind);
    std::vector<Operation> operations_;
};
