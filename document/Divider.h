#pragma once

#include "platform/foundation/Geometry.h"

// The before/after divider of a document window: the line A·u + B·v = D over the visible area,
// kept in centre coordinates (u = x − W/2, v = H/2 − y, for a point (x, y) relative to the
// lower-left corner of the visible area of size W × H). Kept relative to the centre, it stays
// in place on the screen when the picture scrolls or zooms under it. The side into which
// (A, B) points shows the adjusted picture.
class Divider {
public:
    Divider() = default;
    Divider(double a, double b, double d) : a_(a), b_(b), d_(d) {}

    // Brings (A, B) to unit length; a normal of (0, 0) becomes the vertical centre line.
    void normalize();

    // The stored terms, as they are (not normalised).
    double a() const { return a_; }
    double b() const { return b_; }
    double d() const { return d_; }

    // The line constant in corner coordinates (s = x, t = H − y), A·s + B·t = cornerD, as
    // modules split the rows of the preview; the line must be normalised.
    double cornerD(double width, double height) const { return d_ + a_ * width / 2 + b_ * height / 2; }

    // Whether a press at the point turns (true) or moves (false) the divider: only presses
    // outside the central region and closer than 10 units to the line turn it. Normalises.
    bool isRotationMode(Point p, double width, double height);
    // The foot of the perpendicular from the centre onto the line. Normalises.
    Point rotationAnchor(double width, double height);
    // Shifts the line parallel through the point. Normalises.
    void moveTo(Point p, double width, double height);
    // Turns the line through the anchor and the point, keeping the adjusted side; false (and
    // nothing changed) when the point is the anchor.
    bool rotateTo(Point p, Point anchor, double width, double height);

private:
    double a_ = 0, b_ = 0, d_ = 0;
};
