#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/view/Raster.h"
#include "platform/view/Transform.h"

class DisplayTransform;

// The drawing operations a view uses, over one drawable whose coordinates have the origin at
// the lower-left corner and y up. This class keeps the graphics state (colour, line width,
// font, transform, the path being built) and its save stack; a back end only renders.
//
// Drawing code finds the context it draws into with current(); a Focus makes a context
// current for the duration of one drawing.
class Graphics {
public:
    struct Color {
        float red = 0, green = 0, blue = 0, alpha = 1;
        bool operator==(const Color&) const = default;
    };
    struct Font {
        std::string name = "Helvetica";
        float size = 12;
        bool operator==(const Font&) const = default;
    };
    struct State {
        Color color;
        float lineWidth = 1;  // 0 is the thinnest line the drawable can show
        Font font;
        Transform transform;
        // The colour conversion drawBitmap applies to its pixels; none when nullptr. Not owned.
        const DisplayTransform* displayTransform = nullptr;
    };
    struct PathElement {
        enum Type { MoveTo, LineTo, ClosePath };
        Type type;
        Point point;  // the point of a move or line; for a close, the start of its subpath
        bool operator==(const PathElement&) const = default;
    };
    using Path = std::vector<PathElement>;

    // Makes a context current until it goes out of scope; the previous one comes back then.
    class Focus {
    public:
        explicit Focus(Graphics& graphics);
        ~Focus();
        Focus(const Focus&) = delete;
        Focus& operator=(const Focus&) = delete;

    private:
        Graphics* previous_;
    };

    virtual ~Graphics();

    // The context being drawn into, or nullptr outside a drawing.
    static Graphics* current();

    void setColor(float red, float green, float blue, float alpha = 1);
    void setColor(Color color) { state_.color = color; }
    void setLineWidth(float width) { state_.lineWidth = width; }
    void setFont(const std::string& name, float size);
    void setDisplayTransform(const DisplayTransform* transform) { state_.displayTransform = transform; }

    // In the current colour. frameRect draws a one-unit border just inside the rectangle.
    void fillRect(Rect rect);
    void frameRect(Rect rect);

    // The path is given in user coordinates; the transform in effect when it is filled or
    // stroked applies. Filling and stroking end the path. A line or close without a start
    // point is ignored.
    void moveTo(Point p);
    void lineTo(Point p);
    void closePath();
    void fill();
    void stroke();

    // The raster at its own pixel size with its lower-left corner at the point, source-over.
    // Only the point is transformed: the picture keeps its device size whatever the scale.
    // A raster whose pixels do not fill its size is not drawn.
    void composite(const Raster& raster, Point at);
    // A 24-bit RGB raster (three samples per pixel, rows top first, each row starting
    // bytesPerRow after the previous one) drawn to fill the rectangle, converted by the
    // display transform when one is set.
    void drawBitmap(Rect rect, const uint8_t* pixels, int width, int height, int bytesPerRow);
    // Text in the current font and colour, the start of its base line at the point. The font
    // size is in user units; text stays upright.
    void showText(const std::string& text, Point at);

    void save();
    // Without a matching save, nothing happens.
    void restore();
    void translate(float dx, float dy) { state_.transform.translate(dx, dy); }
    void scale(float sx, float sy) { state_.transform.scale(sx, sy); }

    const State& state() const { return state_; }
    const Path& path() const { return path_; }

protected:
    Graphics() = default;

    virtual void renderRect(Rect rect) = 0;
    virtual void renderFill(const Path& path) = 0;
    virtual void renderStroke(const Path& path) = 0;
    virtual void renderComposite(const Raster& raster, Point deviceAt) = 0;
    virtual void renderBitmap(Rect rect, const uint8_t* pixels, int width, int height,
                              int bytesPerRow) = 0;
    virtual void renderText(const std::string& text, Point at) = 0;

private:
    State state_;
    std::vector<State> saved_;
    Path path_;
    bool hasCurrentPoint_ = false;
    Point subpathStart_;
};
