/*
 * Builds colours with components clamped to 0..1 and converts, blends and stores them. getRed is
 * the common route: conversions to another space, blending and the RGB key text start from its
 * result. A colour's space is held as a pointer to one of the shared name constants, and the tests
 * for its kind compare that address, not the text.
 */
#include "platform/image/Color.h"

#include <algorithm>

#include "platform/foundation/Format.h"
#include "platform/foundation/Scanner.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Keeps the address of space, so it must be one of the global name constants; a temporary would
// dangle, and an equal string elsewhere would fail isRGB, isWhite and isCMYK.
Color::Color(const std::string& space, float c0, float c1, float c2, float c3, float alpha)
    : colorSpaceName_(&space), c_{clamp01(c0), clamp01(c1), clamp01(c2), clamp01(c3)},
      alpha_(clamp01(alpha)) {}

Color Color::colorWithCalibratedRed(float r, float g, float b, float a) {
    return Color(NSCalibratedRGBColorSpace, r, g, b, 0, a);
}
Color Color::colorWithDeviceRed(float r, float g, float b, float a) {
    return Color(NSDeviceRGBColorSpace, r, g, b, 0, a);
}
Color Color::colorWithCalibratedWhite(float w, float a) {
    return Color(NSCalibratedWhiteColorSpace, w, 0, 0, 0, a);
}
Color Color::colorWithDeviceWhite(float w, float a) {
    return Color(NSDeviceWhiteColorSpace, w, 0, 0, 0, a);
}
Color Color::colorWithDeviceCyan(float c, float m, float y, float k, float a) {
    return Color(NSDeviceCMYKColorSpace, c, m, y, k, a);
}

Color Color::whiteColor() { return colorWithCalibratedWhite(1, 1); }
Color Color::blackColor() { return colorWithCalibratedWhite(0, 1); }
Color Color::lightGrayColor() { return colorWithCalibratedWhite(2.0f / 3, 1); }
Color Color::grayColor() { return colorWithCalibratedWhite(0.5f, 1); }
Color Color::darkGrayColor() { return colorWithCalibratedWhite(1.0f / 3, 1); }
Color Color::clearColor() { return colorWithCalibratedWhite(0, 0); }
// The light grey of the platform's controls and its bevel shades.
Color Color::controlColor() { return colorWithCalibratedWhite(2.0f / 3, 1); }
Color Color::controlShadowColor() { return colorWithCalibratedWhite(1.0f / 3, 1); }
Color Color::controlDarkShadowColor() { return colorWithCalibratedWhite(0, 1); }
Color Color::scrollBarColor() { return colorWithCalibratedWhite(0.5f, 1); }

bool Color::isRGB() const {
    return colorSpaceName_ == &NSCalibratedRGBColorSpace || colorSpaceName_ == &NSDeviceRGBColorSpace;
}
bool Color::isWhite() const {
    return colorSpaceName_ == &NSCalibratedWhiteColorSpace ||
           colorSpaceName_ == &NSDeviceWhiteColorSpace;
}
bool Color::isCMYK() const { return colorSpaceName_ == &NSDeviceCMYKColorSpace; }

// Any of the four outputs may be null. The last branch can assume CMYK because the factories and
// conversions create no colour outside the RGB, white and CMYK spaces.
void Color::getRed(float* red, float* green, float* blue, float* alpha) const {
    float r, g, b;
    if (isRGB()) {
        r = c_[0], g = c_[1], b = c_[2];
    } else if (isWhite()) {
        r = g = b = c_[0];
    } else {  // CMYK: ink removes light
        // Cyan 0.2 with black 0.5 gives red 1 - 0.7 = 0.3, and green and blue 0.5. The minimum
        // stops ink sums above 1 from making a channel negative.
        r = 1 - std::min(1.0f, c_[0] + c_[3]);
        g = 1 - std::min(1.0f, c_[1] + c_[3]);
        b = 1 - std::min(1.0f, c_[2] + c_[3]);
    }
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
    if (alpha) *alpha = alpha_;
}

std::optional<Color> Color::colorUsingColorSpaceName(const std::string& name) const {
    float r, g, b;
    getRed(&r, &g, &b, nullptr);
    // Picks the matching constant instead of passing name on, since the constructor would keep the
    // caller's address.
    if (name == NSCalibratedRGBColorSpace || name == NSDeviceRGBColorSpace)
        return Color(name == NSCalibratedRGBColorSpace ? NSCalibratedRGBColorSpace
                                                       : NSDeviceRGBColorSpace,
                     r, g, b, 0, alpha_);
    if (name == NSCalibratedWhiteColorSpace || name == NSDeviceWhiteColorSpace) {
        // A white colour keeps its exact value; others are weighted by the eye's sensitivity, so
        // pure red becomes 0.299. The weights add up to 1, which keeps white at 1.
        const float white = isWhite() ? c_[0] : 0.299f * r + 0.587f * g + 0.114f * b;
        return Color(name == NSCalibratedWhiteColorSpace ? NSCalibratedWhiteColorSpace
                                                         : NSDeviceWhiteColorSpace,
                     white, 0, 0, 0, alpha_);
    }
    if (name == NSDeviceCMYKColorSpace) {
        // A trip through RGB would change the ink split: 0.2 of cyan, magenta and yellow without
        // black would come back as black 0.2 alone.
        if (isCMYK()) return *this;
        // All grey goes into black, the rest into the three inks.
        const float k = 1 - std::max({r, g, b});
        // RGB 0.3, 0.5, 0.5 has a maximum of 0.5, so black is 0.5, cyan 1 - 0.3 - 0.5 = 0.2, and
        // magenta and yellow are 0.
        return Color(NSDeviceCMYKColorSpace, 1 - r - k, 1 - g - k, 1 - b - k, k, alpha_);
    }
    return std::nullopt;
}

// Alpha is interpolated like the channels, without weighting them by it. Half of black in white
// gives 0.5 in all three channels; the result is calibrated RGB even at fraction 0.
Color Color::blendedColorWithFraction(float fraction, const Color& color) const {
    float r0, g0, b0, a0, r1, g1, b1, a1;
    getRed(&r0, &g0, &b0, &a0);
    color.getRed(&r1, &g1, &b1, &a1);
    const float f = clamp01(fraction);
    return colorWithCalibratedRed(r0 + (r1 - r0) * f, g0 + (g1 - g0) * f, b0 + (b1 - b0) * f,
                                  a0 + (a1 - a0) * f);
}

Color Color::colorWithAlphaComponent(float alpha) const {
    Color copy = *this;
    copy.alpha_ = clamp01(alpha);
    return copy;
}

// Exact comparison, space included: calibrated and device red differ although their components
// agree.
bool Color::operator==(const Color& other) const {
    return colorSpaceName_ == other.colorSpaceName_ && alpha_ == other.alpha_ &&
           std::equal(c_, c_ + 4, other.c_);
}

std::string Color::keyString() const {
    std::string key;
    if (isCMYK()) {
        key = format("CMYK %.3f %.3f %.3f %.3f", c_[0], c_[1], c_[2], c_[3]);
    } else {
        float r, g, b;
        getRed(&r, &g, &b, nullptr);
        key = format("RGB %.3f %.3f %.3f", r, g, b);
    }
    if (alpha_ < 1) key = format("%s A %.3f", key.c_str(), alpha_);
    return key;
}

std::optional<Color> Color::colorFromKeyString(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    Scanner scanner(*key);
    double c[4] = {0, 0, 0, 0}, alpha = 1.0;
    int count;
    bool cmyk;
    if (scanner.scanString("CMYK")) {
        cmyk = true, count = 4;
    } else if (scanner.scanString("RGB")) {
        cmyk = false, count = 3;
    } else {
        return std::nullopt;
    }
    // Numbers outside 0..1 are not refused here; the constructor clamps them.
    for (int i = 0; i < count; ++i) scanner.scanDouble(&c[i]);
    if (scanner.scanString("A")) scanner.scanDouble(&alpha);
    const auto f = [](double v) { return static_cast<float>(v); };
    if (cmyk) return colorWithDeviceCyan(f(c[0]), f(c[1]), f(c[2]), f(c[3]), f(alpha));
    return colorWithCalibratedRed(f(c[0]), f(c[1]), f(c[2]), f(alpha));
}
