#pragma once

#include <memory>

class BitmapImageRep;

// The bitmap as its EXIF orientation says it is to be seen: a new bitmap of its own memory
// with the pixels turned or mirrored (width and height swapped for the orientations 5 to 8),
// its metadata saying orientation 1, the compression and size in points carried over. The
// bitmap itself when it needs no turning (no metadata, orientation 1); nullptr when the turned
// bitmap cannot be allocated.
std::shared_ptr<BitmapImageRep> uprightBitmap(std::shared_ptr<BitmapImageRep> bitmap);
