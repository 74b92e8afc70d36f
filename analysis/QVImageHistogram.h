#pragma once

#include <cstdint>

class BitmapImageRep;

// Five channels of 256 counts: red, green, blue, alpha and an unused fifth for grey and RGB
// bitmaps; cyan, magenta, yellow, black, alpha for CMYK bitmaps. A bitmap without alpha
// counts every pixel as opaque (alpha 255).
inline constexpr int QVHistogramChannels = 5;
inline constexpr int QVHistogramCounts = QVHistogramChannels * 256;

// Fills histogram (QVHistogramCounts counts, channel c bin v at c × 256 + v). All zero for a
// bitmap whose samples do not fit its colour space.
void imageHistogram(const BitmapImageRep& bitmap, uint64_t* histogram);
