#pragma once

#include <optional>
#include <string>

// A colour value in one of the platform's colour spaces: calibrated or device RGB, calibrated
// or device white (grey), or device CMYK, with an alpha. Components run from 0 to 1.
class Color {
public:
    static Color colorWithCalibratedRed(float red, float green, float blue, float alpha);
    static Color colorWithDeviceRed(float red, float green, float blue, float alpha);
    static Color colorWithCalibratedWhite(float white, float alpha);
    static Color colorWithDeviceWhite(float white, float alpha);
    static Color colorWithDeviceCyan(float cyan, float magenta, float yellow, float black,
                                     float alpha);

    // The named system colours.
    static Color whiteColor();
    static Color blackColor();
    static Color lightGrayColor();
    static Color grayColor();
    static Color darkGrayColor();
    static Color clearColor();
    static Color controlColor();
    static Color controlShadowColor();
    static Color controlDarkShadowColor();
    static Color scrollBarColor();

    const std::string& colorSpaceName() const { return *colorSpaceName_; }
    // The same colour in another of the five colour spaces; nothing for an unknown name.
    std::optional<Color> colorUsingColorSpaceName(const std::string& name) const;

    // Components of the colour's own space; those of other spaces read as 0 (alpha always).
    float redComponent() const { return isRGB() ? c_[0] : 0; }
    float greenComponent() const { return isRGB() ? c_[1] : 0; }
    float blueComponent() const { return isRGB() ? c_[2] : 0; }
    float whiteComponent() const { return isWhite() ? c_[0] : 0; }
    float cyanComponent() const { return isCMYK() ? c_[0] : 0; }
    float magentaComponent() const { return isCMYK() ? c_[1] : 0; }
    float yellowComponent() const { return isCMYK() ? c_[2] : 0; }
    float blackComponent() const { return isCMYK() ? c_[3] : 0; }
    float alphaComponent() const { return alpha_; }
    // Red, green, blue and alpha of the colour converted to RGB.
    void getRed(float* red, float* green, float* blue, float* alpha) const;

    // fraction of color mixed into this one in calibrated RGB (0 gives this colour's RGB).
    Color blendedColorWithFraction(float fraction, const Color& color) const;
    Color colorWithAlphaComponent(float alpha) const;

    bool operator==(const Color& other) const;

    // The short text a colour is stored as in the user defaults: "CMYK c m y k" for a device
    // CMYK colour, "RGB r g b" (calibrated RGB) for any other, each with three decimals, and
    // " A alpha" appended when the alpha is below 1.
    std::string keyString() const;
    // A key string read back: device CMYK or calibrated RGB; a number that cannot be read
    // keeps 0 (1 for the alpha). Nothing for no text or a text of another kind.
    static std::optional<Color> colorFromKeyString(const std::optional<std::string>& key);
    bool isCMYKColor() const { return isCMYK(); }
    bool isRGBColor() const { return !isCMYK(); }

private:
    Color(const std::string& space, float c0, float c1, float c2, float c3, float alpha);
    bool isRGB() const;
    bool isWhite() const;
    bool isCMYK() const;

    const std::string* colorSpaceName_;
    float c_[4];
    float alpha_;
};
