#pragma once

#include <optional>
#include <vector>

#include "platform/foundation/Geometry.h"

// Where a new document window opens. The first one goes beside the tool inspector, right of
// it or else left of it, with their top edges level, when the screen has room for the whole
// window there; otherwise the window is centred. Later ones cascade from the newest open
// window, down and to the right, back to where the first one goes (beside the inspector, else
// the middle of the screen) when the next step would leave the screen, and never exactly onto an open window's corner. Every window stays
// within the screen's available area as far as its size allows.
//
// Frames are in screen coordinates with y up and include the window decorations.
class WindowPlacement {
public:
    // The space between the inspector and the first window, and the cascade's step.
    static constexpr float gap = 8, cascade = 28;

    // The top-left corner of a window of the size; nothing where it is to be centred. The
    // inspector's frame is empty when it is not on screen; `open` holds the frames of the
    // document windows open now, oldest first.
    static std::optional<Point> topLeftFor(Size window, Rect available, Rect inspector,
                                           const std::vector<Rect>& open);

private:
    static std::optional<Point> besideInspector(Size window, Rect available, Rect inspector);
    static Point withinScreen(Point topLeft, Size window, Rect available);
};
