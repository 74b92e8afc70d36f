#pragma once

#include "platform/foundation/Geometry.h"

// The current transform of a drawing: user coordinates to the coordinates of the drawable
// (its lower-left corner at the origin, y up). Only translation and scaling are ever needed.
struct Transform {
    float sx = 1, sy = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {sx * p.x + tx, sy * p.y + ty}; }
    void translate(float dx, float dy) {
        tx += sx * dx;
        ty += sy * dy;
    }
    void scale(float x, float y) {
        sx *= x;
        sy *= y;
    }
    bool operator==(const Transform&) const = default;
};
