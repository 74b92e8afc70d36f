#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"

class Image;

// A progress ring that fills clockwise from the top: the filled part in a rainbow (or white),
// the rest black, on a transparent ground with a transparent hole, edges softened over 0.8
// pixel. The RGBA bitmap is premultiplied by its coverage.
class QVProgressPieImage {
public:
    // progress is clamped to 0 … 1 and drawn in steps of about half a pixel at the rim. Small
    // rings (fewer than 256 steps) are cached by step and size and handed out again. nullptr
    // for a size below one pixel or too large.
    static std::shared_ptr<Image> progressPie(double progress, Size size, bool monochrome);
};
