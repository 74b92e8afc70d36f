/*
 * Derives colour variants, paints small framed swatches and sets a context's drawing colour.
 * Swatches are either painted anew or taken from a table that lives as long as the program and
 * calls the same painter on a miss.
 */
#include "toolkit/QVColorHelpers.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/image/ColorSpaceNames.h"
#include "platform/view/Graphics.h"

namespace {

// Adding 0.5 before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Clamping
// first keeps the result within 0 to 255.
uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

Color lighterColor(const Color& color, double d) {
    const Color rgb = *color.colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
    // Clamping loses information, so lightening and then darkening need not return the start: 0.9
    // + 0.2 stops at 1, and minus 0.2 gives 0.8.
    const auto moved = [d](float v) { return static_cast<float>(std::clamp(v + d, 0.0, 1.0)); };
    return Color::colorWithCalibratedRed(moved(rgb.redComponent()), moved(rgb.greenComponent()),
                                         moved(rgb.blueComponent()), rgb.alphaComponent());
}

Color darkerColor(const Color& color, double d) { return lighterColor(color, -d); }

Size colorSwatchSize() { return Size{12, 12}; }

std::shared_ptr<const Raster> colorSwatchImage(const Color& color) {
    const Size size = colorSwatchSize();
    auto image = std::make_shared<Raster>(static_cast<int>(size.width), static_cast<int>(size.height));
    float r, g, b, a;
    color.getRed(&r, &g, &b, &a);
    // The colour drawn over the black fill: a translucent one darkens (premultiplied pixels).
    const uint8_t inside[4] = {byte(r * a), byte(g * a), byte(b * a), 255};
    const uint8_t black[4] = {0, 0, 0, 255};
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            // The outermost pixels form the frame, which leaves 10 by 10 of the 12 by 12 for the
            // colour.
            const bool frame = x == 0 || y == 0 || x == image->width - 1 || y == image->height - 1;
            std::copy_n(frame ? black : inside, 4, image->pixelAt(x, y));
        }
    return image;
}

std::shared_ptr<const Raster> sharedColorSwatchImage(const Color& color) {
    static std::map<std::string, std::shared_ptr<const Raster>> swatchTable;
    // A reference into the table: a new key gets an empty entry that the next line fills in place.
    // Colours with equal key strings share one picture.
    std::shared_ptr<const Raster>& swatch = swatchTable[color.keyString()];
    if (!swatch) swatch = colorSwatchImage(color);
    return swatch;
}

void QVSetColor(Graphics& graphics, const Color& color) {
    float r, g, b, a;
    color.getRed(&r, &g, &b, &a);
    graphics.setColor(r, g, b, a);
}
