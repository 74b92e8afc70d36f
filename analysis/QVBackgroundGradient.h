#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"

class Color;
class Image;

// Two-colour gradient images in eight directions, 45° apart: type 3 runs from colour 1 at the
// left to colour 2 at the right, 4 from the top-left corner to the bottom-right, 5 from top to
// bottom, 6 from the top-right corner to the bottom-left; 7, 0, 1 and 2 are the reverses of
// 3, 4, 5 and 6.
class QVBackgroundGradient {
public:
    // nullptr for a type outside 0 … 7 or a size below one pixel or too large. A shared
    // background is kept alive by the shared list for the rest of the run, and a shared request
    // that matches an earlier one (size, end levels and direction) answers the same image.
    static std::shared_ptr<Image> newBackground(const Color& color1, const Color& color2, Size size,
                                                int type, bool shared);

    // The grey level (0 … 1) of every background on screens of fewer than 8 bits per sample
    // and fewer than three colour components; 170/255 at first.
    static void setMonochromeGray(double gray);
    static double monochromeGray();

    // The default screen's depth, which decides how the end colours are taken: colour
    // components (1 for grey screens) and bits per sample. 3 and 8 (RGB) unless a screen has
    // been described.
    static void setScreenDepth(int colorComponents, int bitsPerSample);
};
