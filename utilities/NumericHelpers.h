#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Geometry.h"

// floor(x + 0.5): halves round towards positive infinity (2.5 -> 3, -2.5 -> -2).
double QVRound(double x);

// x AND (x - 1) is 0, so 0 counts as a power of two.
bool QVIsPowerOfTwo(int32_t x);
// The smallest power of two not below x (5 -> 8, 8 -> 8, 0 -> 0); 0 when x is negative or
// above 2^30, where no such power fits.
int32_t QVHigherPowerOfTwo(int32_t x);
// The largest power of two not above x (5 -> 4, 8 -> 8); 0 when x is 0 or negative.
int32_t QVLowerPowerOfTwo(int32_t x);

// Origin and size both scaled.
Rect QVScaleRect(Rect rect, float sx, float sy);

// x written with the given number of decimals (none when decimals <= 0), rounded to nearest
// as printf rounds, the integer part right-aligned in a field of at least width characters:
// QVFormatDouble(-2.96, 4, 1) is "  -3.0". Width and decimals are taken as at most 1024.
std::string QVFormatDouble(double x, int width, int decimals);
