/*
 * Draws two-colour gradients by computing one ramp of colours and copying its entries to the
 * pixels, so a row needs only a start entry and a step. newBackground first reduces the eight
 * directions to four and turns the colours into six levels according to the screen settings, and
 * only then looks for a matching shared image. The screen depth and monochrome grey are global, so
 * they must be set before the backgrounds that should use them.
 */
#include "analysis/QVBackgroundGradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/Color.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/Image.h"

namespace {

int gMonochromeGray = 170;
int gScreenComponents = 3;
int gScreenBitsPerSample = 8;

using Levels = std::array<int, 6>;  // red, green, blue of the first colour, then the second

// The key holds the computed levels, not the colours or screen settings. After a change of screen
// depth or grey, a request therefore matches only an image with the levels it would get now.
struct SharedBackground {
    std::shared_ptr<Image> image;
    int width, height;
    Levels levels;
    int type;
};

// Shared backgrounds are never removed, so the list owning them keeps them alive.
std::vector<SharedBackground>& sharedBackgrounds() {
    static std::vector<SharedBackground> list;
    return list;
}

int unitLevel(float component) { return int(component * 255 + 0.5f); }

void endLevels(const Color& color, int* levels) {
    // Both ends get the same grey on such a screen, so the gradient comes out flat.
    if (gScreenComponents < 3 && gScreenBitsPerSample < 8) {
        levels[0] = levels[1] = levels[2] = gMonochromeGray;
    } else if (gScreenComponents < 3) {
        // A colour that cannot be converted counts as black, here and in the RGB case.
        const std::optional<Color> white =
            color.colorUsingColorSpaceName(NSCalibratedWhiteColorSpace);
        levels[0] = levels[1] = levels[2] = white ? unitLevel(white->whiteComponent()) : 0;
    } else {
        const std::optional<Color> rgb = color.colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
        levels[0] = rgb ? unitLevel(rgb->redComponent()) : 0;
        levels[1] = rgb ? unitLevel(rgb->greenComponent()) : 0;
        levels[2] = rgb ? unitLevel(rgb->blueComponent()) : 0;
    }
}

// Whole pixels for a size in points, rounded; false when out of range.
bool pixelExtent(float points, int* pixels) {
    const double rounded = double(points) + 0.5;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. A size
    // of 0.5 still rounds up to one pixel.
    if (!(rounded >= 1 && rounded < 65536)) return false;
    *pixels = int(rounded);
    return true;
}

}  // namespace

std::shared_ptr<Image> QVBackgroundGradient::newBackground(const Color& color1, const Color& color2,
                                                           Size size, int type, bool shared) {
    if (type < 0 || type > 7) return nullptr;
    const Color* first = &color1;
    const Color* second = &color2;
    // Swapping the colours turns a reversed direction into its forward one, so the code below
    // meets only types 3 to 6: 7 becomes 3, and 0, 1, 2 become 4, 5, 6.
    if (type <= 2 || type == 7) {
        std::swap(first, second);
        type = type == 7 ? 3 : type + 4;
    }
    int w, h;
    if (!pixelExtent(size.width, &w) || !pixelExtent(size.height, &h)) return nullptr;
    Levels levels;
    endLevels(*first, levels.data());
    endLevels(*second, levels.data() + 3);

    if (shared) {
        for (const SharedBackground& entry : sharedBackgrounds()) {
            if (entry.width == w && entry.height == h && entry.type == type &&
                entry.levels == levels)
                return entry.image;
        }
    }

    const bool grey = levels[0] == levels[1] && levels[1] == levels[2] && levels[3] == levels[4] &&
                      levels[4] == levels[5];
    const int channels = grey ? 1 : 3;
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, w, h, 8, channels, false, false,
        grey ? NSCalibratedWhiteColorSpace : NSCalibratedRGBColorSpace, 0, 0);
    if (!bitmap) return nullptr;

    // The last ramp index. A diagonal over 4 × 3 pixels has 4 + 3 − 2 = 5, so entries 0 to 5 lead
    // from corner to corner.
    const int n = type == 3 ? w - 1 : type == 5 ? h - 1 : w + h - 2;
    std::vector<uint8_t> ramp(size_t(n + 1) * channels);
    for (int k = 0; k <= n; ++k) {
        for (int c = 0; c < channels; ++c) {
            // A ramp of one entry (a single column or row) is the first colour.
            ramp[size_t(k) * channels + c] = static_cast<uint8_t>(
                n == 0 ? levels[c] : (levels[c] * (n - k) + levels[3 + c] * k) / n);
        }
    }

    for (int y = 0; y < h; ++y) {
        int entry = 0, step = 1;  // type 3
        if (type == 4) entry = y;
        if (type == 5) entry = y, step = 0;
        // For 4 × 3 pixels the top-right one gets entry 3 + 0 − 3 = 0 and the bottom-left one 3 +
        // 2 − 0 = 5.
        if (type == 6) entry = w - 1 + y, step = -1;
        // The bitmap chose its own row bytes, which may include padding, so each row start is
        // computed from them.
        uint8_t* p = bitmap->bitmapData() + ptrdiff_t(y) * bitmap->bytesPerRow();
        for (int x = 0; x < w; ++x, entry += step, p += channels)
            std::memcpy(p, &ramp[size_t(entry) * channels], size_t(channels));
    }

    bitmap->setSize(size);
    std::shared_ptr<Image> image = Image::initWithSize(size);
    if (!image) return nullptr;
    image->addRepresentation(bitmap);
    if (shared) sharedBackgrounds().push_back({image, w, h, levels, type});
    return image;
}

void QVBackgroundGradient::setMonochromeGray(double gray) {
    // NaN needs its own case: clamp would let it through, and converting it to int is undefined.
    gray = std::isnan(gray) ? 0 : std::clamp(gray, 0.0, 1.0);
    gMonochromeGray = int(gray * 255 + 0.5);
}

double QVBackgroundGradient::monochromeGray() { return gMonochromeGray / 255.0; }

void QVBackgroundGradient::setScreenDepth(int colorComponents, int bitsPerSample) {
    gScreenComponents = colorComponents;
    gScreenBitsPerSample = bitsPerSample;
}
