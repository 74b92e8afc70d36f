#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BitmapImageRep;

// A bitmap layout as the platform describes it.
struct Layout {
    const char* name;
    int bitsPerSample;
    int samplesPerPixel;
    bool hasAlpha;
    bool isPlanar;
    const std::string* colorSpaceName;
};

std::shared_ptr<BitmapImageRep> makeBitmap(const Layout& layout, int w, int h);
// Every pixel, row by row from the top, in the working format (RGBA, or CMYKA for CMYK).
void fillPixels(BitmapImageRep& bitmap, const std::vector<uint8_t>& pixels);
std::vector<uint8_t> readPixels(const BitmapImageRep& bitmap);
std::shared_ptr<BitmapImageRep> bitmapWithPixels(const Layout& layout, int w, int h,
                                                 const std::vector<uint8_t>& pixels);
// w × h opaque RGBA pixels of a fixed pseudo-random pattern of 256 colours, each sample a
// multiple of 17.
std::vector<uint8_t> patternRGBA(int w, int h, unsigned seed);
