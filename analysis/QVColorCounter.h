#pragma once

#include <cstdint>

class BitmapImageRep;

// Colour keys are red + 256 × green + 65536 × blue; a CMYK pixel's key is made from its light,
// max(0, 255 − C − K) and so on. A colour map is a set of keys: 2^24 bits, bit (key mod 8) of
// byte key / 8 set when the colour occurs.
inline constexpr int QVColorMapBytes = 1 << 21;

// The number of distinct colour keys among the bitmap's pixels; 0 for a bitmap whose
// samples do not fit its colour space.
int numberOfColors(const BitmapImageRep& bitmap);

// Add the keys of every pixel to a colour map of QVColorMapBytes bytes.
void buildRGBColorMap(const BitmapImageRep& bitmap, uint8_t* colorMap);
// 8-bit meshed bitmaps of at least three samples: the first three bytes of each pixel.
void buildRGB8MeshedColorMap(const BitmapImageRep& bitmap, uint8_t* colorMap);
void buildCMYKColorMap(const BitmapImageRep& bitmap, uint8_t* colorMap);
