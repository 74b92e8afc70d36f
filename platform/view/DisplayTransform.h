#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Data.h"

// The colour conversion of a picture's pixels, stored in its ICC profile's space, to a
// screen's (through lcms2): made once for a pair of profiles and applied to every raster drawn
// of that picture on that screen. The stored numbers themselves never change.
class DisplayTransform {
public:
    ~DisplayTransform();
    DisplayTransform(const DisplayTransform&) = delete;
    DisplayTransform& operator=(const DisplayTransform&) = delete;

    // nullptr when nothing is to be converted: the picture has no profile, one lcms2 cannot
    // read, one of another colour space than RGB, an sRGB one, or the screen's own. An empty
    // screen profile, or one that is not a display profile, stands for sRGB.
    static std::shared_ptr<const DisplayTransform> initWithProfiles(const Data& pictureProfile,
                                                                    const Data& screenProfile);
    // Whether the bytes are an RGB profile lcms2 reads, as a screen's must be.
    static bool isDisplayProfile(const Data& profile);

    // Converts width × height pixels of 24-bit RGB (rows top first, each bytesPerRow after the
    // previous one) from in to out, which may be the same rows; on every core.
    void apply(const uint8_t* in, int inBytesPerRow, uint8_t* out, int outBytesPerRow, int width,
               int height) const;

private:
    explicit DisplayTransform(void* transform) : transform_(transform) {}
    void* transform_;  // the lcms2 transform
};
