#include "document/WindowPlacement.h"

#include <algorithm>

std::optional<Point> WindowPlacement::besideInspector(Size window, Rect available, Rect inspector) {
    if (inspector.isEmpty()) return std::nullopt;
    const float top = std::min(inspector.maxY(), available.maxY());
    if (const float right = inspector.maxX() + gap; right + window.width <= available.maxX())
        return Point{right, top};
    if (const float left = inspector.minX() - gap - window.width; left >= available.minX())
        return Point{left, top};
    return std::nullopt;
}

Point WindowPlacement::withinScreen(Point p, Size window, Rect available) {
    // A window larger than the area keeps its top-left corner inside it.
    const float x = std::max(available.minX(), std::min(p.x, available.maxX() - window.width));
    const float top = std::min(available.maxY(), std::max(p.y, available.minY() + window.height));
    return {x, top};
}

std::optional<Point> WindowPlacement::topLeftFor(Size window, Rect available, Rect inspector,
                                                 const std::vector<Rect>& open) {
    const std::optional<Point> first = besideInspector(window, available, inspector);
    if (open.empty()) return first ? std::optional(withinScreen(*first, window, available)) : std::nullopt;

    // Where the first would go: beside the inspector, else centred (never under the inspector
    // at the screen's corner).
    const Point centred{available.minX() + (available.width() - window.width) / 2,
                        available.maxY() - (available.height() - window.height) / 2};
    const Point home = withinScreen(first.value_or(centred), window, available);
    const auto taken = [&](Point p) {
        return std::any_of(open.begin(), open.end(), [&](const Rect& f) { return f.minX() == p.x && f.maxY() == p.y; });
    };
    Point p{open.back().minX(), open.back().maxY()};
    // Each open window takes one corner, so this many steps find a free one unless the screen
    // has fewer places than windows; then the last step's stands.
    for (size_t step = 0; step <= open.size(); ++step) {
        p = {p.x + cascade, p.y - cascade};
        if (p.x + window.width > available.maxX()) p.x = home.x;
        if (p.y - window.height < available.minY()) p.y = home.y;
        p = withinScreen(p, window, available);
        if (!taken(p)) break;
    }
    return p;
}
