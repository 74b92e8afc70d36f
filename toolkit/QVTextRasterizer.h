#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/image/Color.h"
#include "platform/view/Graphics.h"

class BitmapImageRep;

// Draws one line of text into a new bitmap: the one piece of the text views that needs the
// desktop's fonts. The desktop program installs the one it has; without one, text views stay
// empty.
class QVTextRasterizer {
public:
    // One drawing of the text: where its base line starts, and in which colour.
    struct Run {
        Point at;
        Color color;
    };
    struct Metrics {
        float width = 0;      // of the text
        float descender = 0;  // of the font: below the base line, so negative
    };

    virtual ~QVTextRasterizer() = default;

    // The installed rasterizer (not owned); nullptr until one is set.
    static QVTextRasterizer* current();
    static void setCurrent(QVTextRasterizer* rasterizer);

    // In units, for the text drawn at scale pixels per unit.
    virtual Metrics measure(const std::string& text, const Graphics::Font& font, float scale) = 0;
    // A new bitmap of pixelsWide × pixelsHigh (8 bits, RGBA, meshed, calibrated RGB), fully
    // transparent, with the text drawn in the font for every run in order, anti-aliased.
    // Coordinates are in units of scale pixels, from the lower-left corner, y up.
    virtual std::shared_ptr<BitmapImageRep> rasterize(int pixelsWide, int pixelsHigh, float scale,
                                                      const std::string& text,
                                                      const Graphics::Font& font,
                                                      const std::vector<Run>& runs) = 0;
};
