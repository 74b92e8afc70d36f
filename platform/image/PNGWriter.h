#pragma once

#include "platform/foundation/Data.h"

class BitmapImageRep;

// PNG file bytes of a meshed 8-bit grey or RGB bitmap, with or without alpha (unpremultiplied
// as PNG stores it); empty for any other layout or when libpng fails.
Data PNGRepresentation(const BitmapImageRep& bitmap);
