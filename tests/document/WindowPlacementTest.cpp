#include <gtest/gtest.h>

#include "document/WindowPlacement.h"

namespace {

// A frame given as Qt gives it, from the top of a screen `height` high: y up here.
Rect fromTop(float x, float top, float width, float height, float screenHeight) {
    return {x, screenHeight - top - height, width, height};
}

bool within(Point topLeft, Size window, Rect available) {
    return topLeft.x >= available.minX() && topLeft.x + window.width <= available.maxX() &&
           topLeft.y <= available.maxY() && topLeft.y - window.height >= available.minY();
}

}  // namespace

TEST(WindowPlacement, TheFirstWindowOpensBesideTheInspectorWhenTheScreenHasRoom) {
    const Rect hd{0, 0, 1920, 1050}, small{0, 0, 1024, 738};
    struct Case {
        const char* what;
        Size window;
        Rect available, inspector;
        std::optional<Point> topLeft;
    } cases[] = {
        {"right of it, tops level", {800, 600}, hd, fromTop(0, 30, 300, 520, 1050), Point{308, 1020}},
        {"left of an inspector at the right", {800, 600}, hd, fromTop(1600, 0, 300, 520, 1050), Point{792, 1050}},
        {"no room on either side: centred", {900, 600}, small, fromTop(0, 0, 300, 520, 738), std::nullopt},
        {"no inspector on screen: centred", {800, 600}, hd, Rect(), std::nullopt},
        {"a tall window moves up to stay on screen", {800, 700}, small, fromTop(0, 300, 200, 300, 738),
         Point{208, 700}},
        {"a panel at the left of a second screen", {800, 600}, Rect{1920, 0, 1280, 1000},
         fromTop(1920, 0, 300, 500, 1000), Point{2228, 1000}},
    };
    for (const Case& c : cases) {
        const std::optional<Point> p = WindowPlacement::topLeftFor(c.window, c.available, c.inspector, {});
        EXPECT_EQ(p.has_value(), c.topLeft.has_value()) << c.what;
        if (!p || !c.topLeft) continue;
        EXPECT_EQ(*p, *c.topLeft) << c.what;
        EXPECT_TRUE(within(*p, c.window, c.available)) << c.what;
    }
}

TEST(WindowPlacement, LaterWindowsCascadeWithinTheScreenNeverOntoAnOpenOne) {
    const Rect screen{0, 0, 1280, 1000};
    const Rect inspector = fromTop(0, 0, 300, 500, 1000);
    const Size window{700, 500};
    std::vector<Rect> open;
    for (int i = 0; i < 40; ++i) {
        const std::optional<Point> p = WindowPlacement::topLeftFor(window, screen, inspector, open);
        ASSERT_TRUE(p);
        EXPECT_TRUE(within(*p, window, screen)) << i;
        for (const Rect& f : open) EXPECT_FALSE(f.minX() == p->x && f.maxY() == p->y) << "window " << i;
        if (i == 1) {
            EXPECT_EQ(*p, (Point{308 + 28, 1000 - 28}));
        }
        open.push_back({p->x, p->y - window.height, window.width, window.height});
    }

    // Cascading goes on from the newest window, wherever the user put it.
    const std::vector<Rect> moved{{400, 100, 700, 500}, {20, 300, 700, 500}};
    EXPECT_EQ(WindowPlacement::topLeftFor(window, screen, inspector, moved), (Point{48, 772}));

    // A window too wide to cascade further, with no room beside the inspector, goes back to the
    // middle of the screen, not under the inspector at the corner.
    const Size wide{1000, 600};
    const std::vector<Rect> one{{400, 300, 700, 500}};
    EXPECT_EQ(WindowPlacement::topLeftFor(wide, screen, inspector, one), (Point{140, 772}));

    // A window larger than the screen keeps its top-left corner on it.
    const std::optional<Point> huge = WindowPlacement::topLeftFor({2000, 1500}, screen, Rect(), moved);
    ASSERT_TRUE(huge);
    EXPECT_EQ(*huge, (Point{0, 1000}));
}
