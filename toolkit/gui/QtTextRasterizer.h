#pragma once

#include <QFont>

#include "toolkit/QVTextRasterizer.h"

// Text drawn with the desktop's fonts through QPainter. The PostScript names of the old
// platform map onto the desktop: Helvetica (and its -Bold, -Oblique, -BoldOblique faces) is
// the desktop's sans-serif face, other names are looked up as family names.
class QtTextRasterizer : public QVTextRasterizer {
public:
    Metrics measure(const std::string& text, const Graphics::Font& font, float scale) override;
    std::shared_ptr<BitmapImageRep> rasterize(int pixelsWide, int pixelsHigh, float scale,
                                              const std::string& text, const Graphics::Font& font,
                                              const std::vector<Run>& runs) override;

    // Makes a process-wide instance the current rasterizer, unless one is installed already.
    static void install();

    // The desktop's font for the name, at the size in pixels.
    static QFont qFont(const Graphics::Font& font, float scale);
};
