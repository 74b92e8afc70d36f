#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/image/Color.h"
#include "platform/view/Raster.h"

class Graphics;

// Helpers on colours: lighter and darker variants for bevels, and small swatch pictures.

// The colour in calibrated RGB with d added to each of red, green and blue, clamped to 0..1;
// the alpha stays.
Color lighterColor(const Color& color, double d);
Color darkerColor(const Color& color, double d);

// 12 × 12.
Size colorSwatchSize();
// A new swatch: black, with the colour in the square inset by one unit on every side.
std::shared_ptr<const Raster> colorSwatchImage(const Color& color);
// The swatch of the colour's key string, made on the first request for that key and kept for
// the rest of the program.
std::shared_ptr<const Raster> sharedColorSwatchImage(const Color& color);

// Makes the colour the current drawing colour of the context.
void QVSetColor(Graphics& graphics, const Color& color);
