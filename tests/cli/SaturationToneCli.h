#pragma once

// clarivo-cli apply with Saturation or Tone on a small picture, judged pixel by pixel against
// the tools' rule written out plainly: each sample moves from its pixel's grey level
// Y = (r + 2g + b) / 4 by a factor (1 + percent / 100)², halves rounding up, clamped.
#include "cli/CliFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

class SaturationToneCli : public CliFixture {
protected:
    // A 7 × 5 picture of varied colours, greys among them.
    void writePicture() {
        auto picture = CompactBitmap::initWithPixelSize(7, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                uint8_t* p = at(*picture, x, y);
                p[0] = uint8_t(37 * x + 11 * y);
                p[1] = uint8_t(200 - 23 * x + 5 * y);
                p[2] = uint8_t(61 * y + 9 * x);
                if (x == 3) p[1] = p[2] = p[0];
            }
        writeSource(picture);
    }

    static int moved(int v, int y, double percent) {
        const double s = std::max(percent / 100, -1.0);
        const double f = (1 + s) * (1 + s);
        return std::clamp(y + static_cast<int>(std::floor(f * (v - y) + 0.5)), 0, 255);
    }

    // Runs apply and checks every pixel: percentFor(channel, above the grey level) gives the
    // percent that moves a sample.
    void expectMoved(const std::vector<std::string>& options,
                     const std::function<double(int channel, bool above)>& percentFor) {
        writePicture();
        const int changed = expectApplied(options, [&](int x, int y, int c) {
            const uint8_t* p = at(*source, x, y);
            const int grey = (p[0] + 2 * p[1] + p[2]) / 4;
            return moved(p[c], grey, percentFor(c, p[c] > grey));
        });
        EXPECT_GT(changed, 20);
    }
};
