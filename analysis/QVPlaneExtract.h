#pragma once

#include <memory>

class BitmapImageRep;

// Plane indexes count the bitmap's samples: grey then alpha; red, green, blue then alpha;
// cyan, magenta, yellow, black then alpha.

// A new 8-bit, one-sample calibrated-white bitmap of the same pixel size holding the chosen
// sample of every pixel (straight, not premultiplied, where the bitmap has alpha). nullptr
// when the index is negative or not below the samples per pixel.
std::shared_ptr<BitmapImageRep> extractPlane(const BitmapImageRep& bitmap, int plane);

// With keepBitmapType, a new bitmap of the receiver's layout and colour space keeping only the
// chosen plane: the other colour samples are 0 and the pixels opaque, or, for the alpha plane,
// the colour is 0 and the alpha kept. A grey bitmap's colour plane keeps its grey. Without
// the flag, extractPlane(bitmap, plane).
std::shared_ptr<BitmapImageRep> extractPlane(const BitmapImageRep& bitmap, int plane,
                                             bool keepBitmapType);
