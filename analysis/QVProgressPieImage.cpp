/*
 * Draws a ring-shaped progress image pixel by pixel and keeps small ones for reuse. Progress is
 * first rounded to a step k; the cache key and the drawn angle q both come from k, so nearby
 * progress values share one image. A pixel then gets its coverage from its distance to the centre
 * and its colour from its angle.
 */
#include "analysis/QVProgressPieImage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "platform/foundation/Format.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/Image.h"

namespace {

using PieCache = std::map<std::string, std::shared_ptr<Image>>;

// The key names step and size only, so white and rainbow rings are kept apart.
PieCache& pieCache(bool monochrome) {
    static PieCache rainbow, white;
    return monochrome ? white : rainbow;
}

bool pixelExtent(float points, int* pixels) {
    const double whole = std::floor(double(points));
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. A size
    // of 0.9 floors to 0 and is refused; 65535.5 gives 65535.
    if (!(whole >= 1 && whole < 65536)) return false;
    *pixels = int(whole);
    return true;
}

// One colour channel of the rainbow: full within 1/6 turn of its centre, fading to nothing
// at 1/3.
double pulse(double v) {
    // Wraps a negative offset round the circle. For hue 0.1 green gets -0.233, which becomes
    // 0.767, a distance of 0.233 and so a level of 0.6.
    if (v < 0) v += 1;
    const double distance = v > 0.5 ? 1 - v : v;
    if (distance <= 1.0 / 6) return 1;
    if (distance <= 1.0 / 3) return 6 * (1.0 / 3 - distance);
    return 0;
}

uint8_t byteOf(double v) { return static_cast<uint8_t>(std::floor(v)); }

}  // namespace

std::shared_ptr<Image> QVProgressPieImage::progressPie(double progress, Size size,
                                                       bool monochrome) {
    // NaN is caught before the clamp, which would let it through to the integer conversion of k.
    const double p = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    int w, h;
    if (!pixelExtent(size.width, &w) || !pixelExtent(size.height, &h)) return nullptr;
    const double cx = w / 2.0 - 0.5, cy = h / 2.0 - 0.5;
    const double r = std::min(w, h) / 2.0;
    const double inner = r / 6;

    const double u = 1 / (2 * std::numbers::pi * r);  // one pixel at the rim, in turns
    const int steps = int(4 * std::numbers::pi * r);
    // The extra 0.8 u carries most of a full ring's soft end past the top: at 32 pixels steps is
    // 201, k reaches 202 and q is 1.005.
    const int k = int(std::floor(p * (1 + 0.8 * u) * steps));
    const double q = double(k) / steps;
    const double e = 0.8 * u;

    const std::string key = format("%d/%d %dx%d", k, steps, w, h);
    PieCache& cache = pieCache(monochrome);
    if (auto cached = cache.find(key); cached != cache.end()) return cached->second;

    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, w, h, 8, 4, true, false,
                                                           NSCalibratedRGBColorSpace, 0, 0);
    if (!bitmap) return nullptr;
    for (int y = 0; y < h; ++y) {  // y counts up from the bottom row
        uint8_t* px = bitmap->bitmapData() + ptrdiff_t(h - 1 - y) * bitmap->bytesPerRow();
        const double dy = y - cy;
        for (int x = 0; x < w; ++x, px += 4) {
            const double dx = x - cx;
            const double d2 = dx * dx + dy * dy;
            if (d2 <= inner * inner || d2 >= r * r) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            const double d = std::sqrt(d2);
            const double a = std::min({1.0, (r - d) / 0.8, (d - inner) / 0.8});
            // In turns, clockwise from the top: straight up gives 0, right 0.25, down 0.5, left
            // 0.75.
            const double t = std::atan2(-dx, -dy) / (2 * std::numbers::pi) + 0.5;
            double red = 0, green = 0, blue = 0;
            if (t < q) {
                if (monochrome) {
                    red = green = blue = 1;
                } else {
                    // No division by zero: t is at least 0, so with q = 0 the test t < q fails.
                    // Dividing by q spreads the whole rainbow over the filled part.
                    const double hue = t / q;
                    red = pulse(hue);
                    green = pulse(hue - 1.0 / 3);
                    blue = pulse(hue - 2.0 / 3);
                }
                if (t > q - e) {  // the soft leading end
                    // Reduces to (q - t) / e, from 1 at q - e down to 0 at q.
                    const double fade = 1 - ((t - q) / e + 1);
                    red *= fade, green *= fade, blue *= fade;
                }
            }
            px[0] = byteOf(red * 255 * a);
            px[1] = byteOf(green * 255 * a);
            px[2] = byteOf(blue * 255 * a);
            px[3] = byteOf(a * 255);
        }
    }

    bitmap->setSize(size);
    std::shared_ptr<Image> image = Image::initWithSize(size);
    image->addRepresentation(bitmap);
    // Holds for a shorter side up to 40 pixels (251 steps); 41 gives 257, and such rings are drawn
    // anew each time.
    if (steps < 256) cache.emplace(key, image);
    return image;
}
