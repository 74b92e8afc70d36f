#pragma once

// Points, sizes and rectangles of the drawing coordinate space (y grows upward), in 32-bit
// floats as the pictures' frames are kept.

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    float width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(float x, float y, float w, float h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    float x() const { return origin.x; }
    float y() const { return origin.y; }
    float width() const { return size.width; }
    float height() const { return size.height; }
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }

    bool isEmpty() const { return !(size.width > 0 && size.height > 0); }
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool operator==(const Rect&) const = default;

    // The overlap of two rectangles; an empty rectangle at the origin when they do not meet.
    Rect intersection(const Rect& other) const;
    // The smallest rectangle holding both; an empty operand does not count.
    Rect unionWith(const Rect& other) const;
    // The rectangle moved inward by dx on the left and right and dy at the top and bottom.
    Rect insetBy(float dx, float dy) const;
    // The smallest rectangle with whole-number edges that holds this one.
    Rect integral() const;
};
