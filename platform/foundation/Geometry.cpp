/*
 * Computes rectangles from the edges of others, returning new values and changing no operand.
 */
#include "platform/foundation/Geometry.h"

#include <algorithm>
#include <cmath>

Rect Rect::intersection(const Rect& other) const {
    float x0 = std::max(minX(), other.minX());
    float y0 = std::max(minY(), other.minY());
    float x1 = std::min(maxX(), other.maxX());
    float y1 = std::min(maxY(), other.maxY());
    // Rectangles that only share an edge count as not meeting: 0 to 2 and 2 to 5 give x0 = x1 = 2.
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWith(const Rect& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    float x0 = std::min(minX(), other.minX());
    float y0 = std::min(minY(), other.minY());
    float x1 = std::max(maxX(), other.maxX());
    float y1 = std::max(maxY(), other.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::insetBy(float dx, float dy) const {
    // Twice the inset, as both sides move; a negative inset grows the rectangle.
    return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
}

Rect Rect::integral() const {
    if (isEmpty()) return Rect();
    // An x range of 0.5 to 2.5 becomes 0 to 3, so a width of 2 grows to 3.
    float x0 = std::floor(minX()), y0 = std::floor(minY());
    float x1 = std::ceil(maxX()), y1 = std::ceil(maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
