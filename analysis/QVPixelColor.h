#pragma once

#include <cstdint>

#include "platform/image/Color.h"

// Single-pixel colour functions on the working pixel formats: RGBA pixels are 4 bytes (red,
// green, blue, alpha), CMYKA pixels 5 bytes (cyan, magenta, yellow, black, alpha).
// Intensity, saturation, brightness and black ratio run from 0 to 255; hue is in tenths of a
// degree (red 0, green 1200, blue 2400). The getters report hues 0 … 3600 (pure red as 3600);
// the setters take 0 … 3599 and reduce a larger hue once by 3600. Setters change the pixel in
// place and never touch alpha; results outside 0 … 255 are clamped.

Color QVColorFromRGBAPixel(const uint8_t* rgba);    // calibrated RGB
Color QVColorFromCMYKAPixel(const uint8_t* cmyka);  // device CMYK
void QVRGBAPixelFromColor(const Color& color, uint8_t* rgba);
void QVCMYKAPixelFromColor(const Color& color, uint8_t* cmyka);

// The share of the pixel's grey component held in black, K × 255 / (min(C, M, Y) + K).
uint16_t QVCMYKAPixelKRatio(const uint8_t* cmyka);
void QVSetCMYKAPixelKRatio(uint8_t* cmyka, uint16_t ratio);

// The output's alpha is not written.
void QVConvertCMYKAToRGBAPixel(const uint8_t* cmyka, uint8_t* rgba);
void QVConvertRGBAToCMYKAPixel(const uint8_t* rgba, uint8_t* cmyka, uint16_t ratio);

uint16_t QVRGBAPixelIntensity(const uint8_t* rgba);
uint16_t QVCMYKAPixelIntensity(const uint8_t* cmyka);
void QVSetRGBAPixelIntensity(uint8_t* rgba, uint16_t intensity);
void QVSetCMYKAPixelIntensity(uint8_t* cmyka, uint16_t intensity);

uint16_t QVRGBAPixelHue(const uint8_t* rgba);
uint16_t QVCMYKAPixelHue(const uint8_t* cmyka);
void QVSetRGBAPixelHue(uint8_t* rgba, uint16_t hue);
void QVSetCMYKAPixelHue(uint8_t* cmyka, uint16_t hue);

uint16_t QVRGBAPixelSaturation(const uint8_t* rgba);
uint16_t QVCMYKAPixelSaturation(const uint8_t* cmyka);
void QVSetRGBAPixelSaturation(uint8_t* rgba, uint16_t saturation);
void QVSetCMYKAPixelSaturation(uint8_t* cmyka, uint16_t saturation);

uint16_t QVRGBAPixelBrightness(const uint8_t* rgba);
uint16_t QVCMYKAPixelBrightness(const uint8_t* cmyka);  // 0 when black and ink exceed 255
void QVSetRGBAPixelBrightness(uint8_t* rgba, uint16_t brightness);
void QVSetCMYKAPixelBrightness(uint8_t* cmyka, uint16_t brightness);
