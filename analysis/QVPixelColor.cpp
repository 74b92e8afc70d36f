/*
 * Reads and changes colour properties of single pixels in integer arithmetic. The RGBA and CMYKA
 * functions share helpers that work on three int components, so a CMYKA pixel is first turned into
 * RGB-like values and back. Hue and saturation use the complement of the inks and leave black
 * alone, whereas intensity and brightness use the light left after black. The latter two therefore
 * rebuild the pixel without black and restore its former black ratio at the end.
 */
#include "analysis/QVPixelColor.h"

#include <algorithm>
#include <optional>

#include "export/QVBitmapRows.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Arguments past 255 have no meaning; they are treated as 255 so no arithmetic leaves range.
int level(uint16_t v) { return std::min<int>(v, 255); }

// Rounds to nearest, 0.5 giving 128. There is no clamp, so the component must lie in 0 … 1.
uint8_t unitByte(float component) { return static_cast<uint8_t>(component * 255 + 0.5f); }

int luminance(const int* c) {
    return (QVWeightR * c[0] + QVWeightG * c[1] + QVWeightB * c[2]) / 256;
}

// The light of a CMYK pixel: r = max(0, 255 − K − C) and so on.
void lightOf(const uint8_t* cmyka, int* rgb) {
    for (int i = 0; i < 3; ++i) rgb[i] = std::max(0, 255 - cmyka[3] - cmyka[i]);
}

void complementOfInks(const uint8_t* cmyka, int* rgb) {
    for (int i = 0; i < 3; ++i) rgb[i] = 255 - cmyka[i];
}

void storeInks(uint8_t* cmyka, const int* rgb) {
    for (int i = 0; i < 3; ++i) cmyka[i] = clampByte(255 - rgb[i]);
}

// The largest component picks the base hue and the middle one moves it by up to 600 towards its
// neighbour. Orange (255, 128, 0) gives 600 × 128 / 255 = 301. A result of 0 means grey, since
// pure red takes the 3600 branch.
int hueOf(const int* c) {
    const int r = c[0], g = c[1], b = c[2];
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d == 0) return 0;
    if (mx == r) return mn == g ? 3600 - 600 * (b - mn) / d : 600 * (g - mn) / d;
    if (mx == b) return mn == g ? 2400 + 600 * (r - mn) / d : 2400 - 600 * (g - mn) / d;
    return mn == r ? 1200 + 600 * (b - mn) / d : 1200 - 600 * (r - mn) / d;
}

// Distance of a hue from red, folded into 0 … 1800.
int angularDistance(int e) {
    if (e > 3599) e -= 3600;
    if (e > 1799) e = 3600 - e;
    return e;
}

// Keeps the largest and smallest components and redistributes the three between them, so
// brightness and saturation survive. Grey has no spread and stays as it is.
void setHue(int* c, int h) {
    const int mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    const int d = mx - mn;
    if (d == 0) return;
    // Each component's distance is measured from its own primary: adding 2400 equals subtracting
    // green's 1200 on the circle, and adding 1200 equals subtracting blue's 2400. The wrapped form
    // keeps the values from going negative.
    const int distances[3] = {angularDistance(h),
                              angularDistance(h + 2400 > 3599 ? h - 1200 : h + 2400),
                              angularDistance(h + 1200 > 3599 ? h - 2400 : h + 1200)};
    for (int i = 0; i < 3; ++i) {
        const int e = distances[i];
        // Full within 600 of the primary, nothing from 1200 on, linear between. Hue 301 with a
        // spread of 255 gives red 255, green 255 × 301 / 600 = 127 and blue 0.
        const int share = e <= 600 ? d : e >= 1200 ? 0 : d * (1200 - e) / 600;
        c[i] = mn + share;
    }
}

void setSaturation(int* c, int s) {
    const int mx = std::max({c[0], c[1], c[2]});
    if (mx == 0) return;
    const int dm = mx - std::min({c[0], c[1], c[2]});
    if (dm == 0) return;
    // f is the stretch of the distances from the largest component, scaled by 128 × 255 = 32640 to
    // keep precision. For (200, 100, 50) and s = 255 it is 43520, giving (200, 67, 0): the largest
    // stays and the smallest reaches 0. The products fit an int because mx − c[i] never exceeds
    // dm.
    const int f = s * 128 * mx / dm;
    for (int i = 0; i < 3; ++i) c[i] = mx - (mx - c[i]) * f / 32640;
}

void setIntensity(int* c, int v) {
    const int y = luminance(c);
    // With no luminance to scale from, the pixel becomes a plain grey of level v.
    if (y <= 0) {
        c[0] = c[1] = c[2] = v;
        return;
    }
    const int mx = std::max({c[0], c[1], c[2]});
    // Plain scaling keeps the hue but works only while the largest component stays within 255.
    // With luminance 100 and largest 200, v = 127 gives 254, while 128 would give 256.
    if (v * mx <= 255 * y) {
        for (int i = 0; i < 3; ++i) c[i] = c[i] * v / y;
    } else {
        // Scaled up to a largest channel of 255, then mixed with white.
        const int y1 = y * 255 / mx;
        // At v = y1 the scaled colour would stay as it is, and at v = 255 it becomes white. The
        // divisor cannot be 0: this branch with v at most 255 implies y < mx, hence y1 < 255.
        for (int i = 0; i < 3; ++i) {
            const int c1 = c[i] * 255 / mx;
            c[i] = 255 - (255 - c1) * (255 - v) / (255 - y1);
        }
    }
    for (int i = 0; i < 3; ++i) c[i] = std::clamp(c[i], 0, 255);
}

int saturationOf(const int* c) {
    const int mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    return mx == 0 ? 0 : (mx - mn) * 255 / mx;
}

// Works on an int copy so that apply can exceed a byte in between; what it leaves must fit 0 …
// 255. Alpha is not touched.
template <class Apply>
void changeRGB(uint8_t* rgba, Apply apply) {
    int c[3] = {rgba[0], rgba[1], rgba[2]};
    apply(c);
    for (int i = 0; i < 3; ++i) rgba[i] = static_cast<uint8_t>(c[i]);
}

// Black is neither read nor written, so apply sees only the three inks.
template <class Apply>
void changeComplement(uint8_t* cmyka, Apply apply) {
    int rgb[3];
    complementOfInks(cmyka, rgb);
    apply(rgb);
    storeInks(cmyka, rgb);
}

}  // namespace

Color QVColorFromRGBAPixel(const uint8_t* p) {
    return Color::colorWithCalibratedRed(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f,
                                         p[3] / 255.0f);
}

Color QVColorFromCMYKAPixel(const uint8_t* p) {
    return Color::colorWithDeviceCyan(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f,
                                      p[4] / 255.0f);
}

// A colour without an RGB form becomes black, but its alpha is still kept.
void QVRGBAPixelFromColor(const Color& color, uint8_t* rgba) {
    const std::optional<Color> rgb = color.colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
    rgba[0] = rgb ? unitByte(rgb->redComponent()) : 0;
    rgba[1] = rgb ? unitByte(rgb->greenComponent()) : 0;
    rgba[2] = rgb ? unitByte(rgb->blueComponent()) : 0;
    rgba[3] = unitByte(color.alphaComponent());
}

void QVCMYKAPixelFromColor(const Color& color, uint8_t* cmyka) {
    // Here a failed conversion leaves all inks at 0, which is white rather than black.
    const std::optional<Color> cmyk = color.colorUsingColorSpaceName(NSDeviceCMYKColorSpace);
    cmyka[0] = cmyk ? unitByte(cmyk->cyanComponent()) : 0;
    cmyka[1] = cmyk ? unitByte(cmyk->magentaComponent()) : 0;
    cmyka[2] = cmyk ? unitByte(cmyk->yellowComponent()) : 0;
    cmyka[3] = cmyk ? unitByte(cmyk->blackComponent()) : 0;
    cmyka[4] = unitByte(color.alphaComponent());
}

// Grey is the part all three inks share plus black. Inks 100, 80, 60 with K = 40 give grey 100 and
// ratio 40 × 255 / 100 = 102.
uint16_t QVCMYKAPixelKRatio(const uint8_t* p) {
    const int grey = std::min({p[0], p[1], p[2]}) + p[3];
    return grey == 0 ? 0 : static_cast<uint16_t>(p[3] * 255 / grey);
}

// Moves grey between black and the inks while each ink's sum with black stays the same, unless an
// ink is clamped at 255. Inks 100, 80, 60 with K = 40 and ratio 255 become 40, 20, 0 with K = 100.
void QVSetCMYKAPixelKRatio(uint8_t* p, uint16_t ratio) {
    const int grey = std::min({p[0], p[1], p[2]}) + p[3];
    // The grey component can reach 510; black holds at most 255 of it, the inks the rest.
    const int black = std::min(255, grey * level(ratio) / 255);
    // Needs the old black, so p[3] is replaced only after the loop.
    for (int i = 0; i < 3; ++i) p[i] = clampByte(p[i] + p[3] - black);
    p[3] = static_cast<uint8_t>(black);
}

void QVConvertCMYKAToRGBAPixel(const uint8_t* cmyka, uint8_t* rgba) {
    for (int i = 0; i < 3; ++i) rgba[i] = clampByte(255 - cmyka[3] - cmyka[i]);
}

// Starts with inks alone and lets the ratio move their common part into black: (200, 150, 100)
// gives inks 55, 105, 155, and ratio 255 turns them into 0, 50, 100 with K = 55.
void QVConvertRGBAToCMYKAPixel(const uint8_t* rgba, uint8_t* cmyka, uint16_t ratio) {
    for (int i = 0; i < 3; ++i) cmyka[i] = static_cast<uint8_t>(255 - rgba[i]);
    cmyka[3] = 0;
    QVSetCMYKAPixelKRatio(cmyka, ratio);
}

uint16_t QVRGBAPixelIntensity(const uint8_t* p) {
    const int c[3] = {p[0], p[1], p[2]};
    return static_cast<uint16_t>(luminance(c));
}

uint16_t QVCMYKAPixelIntensity(const uint8_t* p) {
    int c[3];
    lightOf(p, c);
    return static_cast<uint16_t>(luminance(c));
}

void QVSetRGBAPixelIntensity(uint8_t* p, uint16_t intensity) {
    changeRGB(p, [v = level(intensity)](int* c) { setIntensity(c, v); });
}

void QVSetCMYKAPixelIntensity(uint8_t* p, uint16_t intensity) {
    // Read before the pixel is overwritten, as the ratio cannot be recovered afterwards.
    const uint16_t ratio = QVCMYKAPixelKRatio(p);
    int c[3];
    lightOf(p, c);
    setIntensity(c, level(intensity));
    storeInks(p, c);
    // The new inks already contain the darkness of the old black. Leaving it in place would count
    // it twice when the ratio is applied.
    p[3] = 0;
    QVSetCMYKAPixelKRatio(p, ratio);
}

uint16_t QVRGBAPixelHue(const uint8_t* p) {
    const int c[3] = {p[0], p[1], p[2]};
    return static_cast<uint16_t>(hueOf(c));
}

uint16_t QVCMYKAPixelHue(const uint8_t* p) {
    int c[3];
    complementOfInks(p, c);
    return static_cast<uint16_t>(hueOf(c));
}

// The hue is passed on without level(), which would cut it to 255; angularDistance does the single
// reduction by 3600.
void QVSetRGBAPixelHue(uint8_t* p, uint16_t hue) {
    changeRGB(p, [hue](int* c) { setHue(c, hue); });
}

void QVSetCMYKAPixelHue(uint8_t* p, uint16_t hue) {
    changeComplement(p, [hue](int* c) { setHue(c, hue); });
}

uint16_t QVRGBAPixelSaturation(const uint8_t* p) {
    const int c[3] = {p[0], p[1], p[2]};
    return static_cast<uint16_t>(saturationOf(c));
}

uint16_t QVCMYKAPixelSaturation(const uint8_t* p) {
    int c[3];
    complementOfInks(p, c);
    return static_cast<uint16_t>(saturationOf(c));
}

void QVSetRGBAPixelSaturation(uint8_t* p, uint16_t saturation) {
    changeRGB(p, [s = level(saturation)](int* c) { setSaturation(c, s); });
}

void QVSetCMYKAPixelSaturation(uint8_t* p, uint16_t saturation) {
    changeComplement(p, [s = level(saturation)](int* c) { setSaturation(c, s); });
}

uint16_t QVRGBAPixelBrightness(const uint8_t* p) { return std::max({p[0], p[1], p[2]}); }

// This is the largest light component, since the smallest ink leaves the most light.
uint16_t QVCMYKAPixelBrightness(const uint8_t* p) {
    return static_cast<uint16_t>(std::max(0, 255 - p[3] - std::min({p[0], p[1], p[2]})));
}

void QVSetRGBAPixelBrightness(uint8_t* p, uint16_t brightness) {
    const int v = level(brightness);
    const int mx = std::max({p[0], p[1], p[2]});
    // Scales all components by v / mx, so (200, 100, 50) set to 100 becomes (100, 50, 25). Black
    // has no proportions to keep and becomes grey v. mx must be taken before the loop changes the
    // pixel.
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(mx > 0 ? v * p[i] / mx : v);
}

// Black alone at K = 100 has ratio 255 and light 155. Set to 55, it passes through inks of 200 and
// ends as K = 200 with no ink.
void QVSetCMYKAPixelBrightness(uint8_t* p, uint16_t brightness) {
    const uint16_t ratio = QVCMYKAPixelKRatio(p);
    const int v = level(brightness);
    int c[3];
    lightOf(p, c);
    const int mx = std::max({c[0], c[1], c[2]});
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(255 - (mx > 0 ? v * c[i] / mx : v));
    p[3] = 0;
    QVSetCMYKAPixelKRatio(p, ratio);
}
