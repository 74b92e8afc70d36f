#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class BitmapImageRep;

// Reads a bitmap's rows, in pieces of up to 256 pixels, as the bytes the writers store: one
// grey byte (0 = black), red, green and blue, or cyan, magenta, yellow and black per pixel,
// un-premultiplied, alpha dropped. The colour space code says how the samples are taken
// (0 or 1 grey, 2 or 3 RGB, 4 CMYK); the bitmap is only read.
class BitmapSampleReader {
public:
    static constexpr int maximumPiece = 256;

    BitmapSampleReader(const BitmapImageRep& bitmap, int colorSpaceCode);

    // Whether the bitmap's samples per pixel match its colour space, so that rows can be read
    // within its memory; a bitmap that does not is never read.
    static bool hasConsistentLayout(const BitmapImageRep& bitmap);

    int components() const { return components_; }  // bytes per pixel written by read
    // count (1..256) pixels of row y from column x into out; answers the bytes written.
    int read(int x, int y, int count, uint8_t* out) const;
    // Row y as it would be read, in the bitmap's own memory, where the bitmap holds exactly
    // those bytes (8-bit meshed RGB without alpha read as RGB); nullptr otherwise.
    const uint8_t* directRow(int y) const {
        return direct_ ? planes_[0] + static_cast<size_t>(y) * bytesPerRow_ : nullptr;
    }

private:
    uint8_t* planes_[5];
    int bytesPerRow_;
    int bitsPerSample_;
    int samplesPerPixel_;
    bool isPlanar_;
    bool hasAlpha_;
    int components_;
    const std::string* readAs_;  // the colour space name handed to the row reader
    bool direct_;
};
