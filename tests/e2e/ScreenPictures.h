#pragma once

// What the end-to-end tests look for on the screen.
#include <optional>

#include "Screenshot.h"

// The middle of the widest run of white pixels along a row: the text field of a box.
inline std::optional<Location> whiteField(const Screenshot& panel) {
    std::optional<Location> best;
    int widest = 19;
    for (int y = 0; y < panel.height; ++y) {
        const uint8_t* row = panel.row(y);
        for (int x = 0, run = 0; x <= panel.width; ++x) {
            const bool white = x < panel.width && row[3 * x] == 255 && row[3 * x + 1] == 255 && row[3 * x + 2] == 255;
            if (white) {
                ++run;
                continue;
            }
            if (run > widest) widest = run, best = Location{x - run / 2, y};
            run = 0;
        }
    }
    return best;
}
