/*
 * Does the geometry of the dividing line: telling a turn from a move, and placing the line for a
 * dragged point. The methods that measure against the stored line normalize it first, so that its
 * terms give distances directly.
 */
#include "document/Divider.h"

#include <cmath>

void Divider::normalize() {
    if (a_ == 0 && b_ == 0) {
        a_ = 1, b_ = 0, d_ = 0;
        return;
    }
    const double n = std::sqrt(a_ * a_ + b_ * b_);
    a_ /= n, b_ /= n, d_ /= n;
}

bool Divider::isRotationMode(Point p, double width, double height) {
    normalize();
    const double halfW = width / 2, halfH = height / 2;
    // The central region runs from 1/6 to 5/6 of each side, so in a width of 600 from 100 to 500.
    if (halfW * (1.0 / 3) < p.x && p.x < halfW * (5.0 / 3) && halfH * (1.0 / 3) < p.y &&
        p.y < halfH * (5.0 / 3))
        return false;
    const float u = static_cast<float>(p.x - halfW);
    const float v = static_cast<float>(halfH - p.y);
    // With a unit normal this expression is the signed distance from the line.
    return std::fabs(a_ * u + b_ * v - d_) < 10;
}

Point Divider::rotationAnchor(double width, double height) {
    normalize();
    return {static_cast<float>(a_ * d_ + width / 2), static_cast<float>(height / 2 - b_ * d_)};
}

void Divider::moveTo(Point p, double width, double height) {
    normalize();
    const float u = static_cast<float>(p.x - width / 2);
    const float v = static_cast<float>(height / 2 - p.y);
    d_ = a_ * u + b_ * v;
}

bool Divider::rotateTo(Point p, Point anchor, double width, double height) {
    const float dx = static_cast<float>((p.x - width / 2) - (anchor.x - width / 2));
    const float dy = static_cast<float>((height / 2 - p.y) - (height / 2 - anchor.y));
    if (dx == 0 && dy == 0) return false;
    const double n = std::sqrt(double(dx) * dx + double(dy) * dy);
    double a = dy / n, b = -dx / n;
    // The normal across the drag has two possible directions; the one within 90 degrees of the old
    // normal keeps the adjusted side from flipping.
    if (a * a_ + b * b_ < 0) a = -a, b = -b;
    a_ = a, b_ = b;
    const float ua = static_cast<float>(anchor.x - width / 2);
    const float va = static_cast<float>(height / 2 - anchor.y);
    d_ = a_ * ua + b_ * va;
    return true;
}
