#include "utilities/NumericHelpers.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/foundation/Format.h"

double QVRound(double x) { return std::floor(x + 0.5); }

bool QVIsPowerOfTwo(int32_t x) {
    uint32_t u = static_cast<uint32_t>(x);
    return (u & (u - 1)) == 0;
}

int32_t QVHigherPowerOfTwo(int32_t x) {
    if (x < 0 || x > (1 << 30)) return 0;
    if (x == 0) return 0;
    return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(x)));
}

int32_t QVLowerPowerOfTwo(int32_t x) {
    if (x <= 0) return 0;
    return static_cast<int32_t>(std::bit_floor(static_cast<uint32_t>(x)));
}

Rect QVScaleRect(Rect rect, float sx, float sy) {
    return Rect(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
}

std::string QVFormatDouble(double x, int width, int decimals) {
    constexpr int limit = 1024;
    width = std::clamp(width, 0, limit);
    decimals = std::clamp(decimals, 0, limit);
    // The fraction always has exactly `decimals` digits, so widening the whole field by them
    // and the point keeps the integer part in a field of `width`.
    int fieldWidth = decimals > 0 ? width + 1 + decimals : width;
    return format("%*.*f", fieldWidth, decimals, x);
}
