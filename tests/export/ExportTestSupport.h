#pragma once

#include "platform/foundation/Data.h"

#include <memory>
#include <string>
#include <vector>

class BitmapImageRep;

// A folder under the temporary directory, removed with everything in it.
struct TemporaryFolder {
    TemporaryFolder();
    ~TemporaryFolder();
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// Runs a program with an argument list (no shell), standard input from stdinPath (or
// /dev/null when empty) and standard output into stdoutPath; answers the exit status, or -1.
int runProgram(const std::vector<std::string>& arguments, const std::string& stdinPath,
               const std::string& stdoutPath);

// Runs a PostScript program (with its data after it, read through currentfile) in
// Ghostscript and answers what it wrote to standard output.
Data ghostscriptDecode(const Data& program);

// A PostScript line that copies the data after it, decoded by the given filters (such as
// "/ASCII85Decode filter"), to standard output.
std::string decodeProgram(const std::string& filters);

// Samples of a decoded picture, rows top to bottom, channels interleaved.
struct Raster {
    int width = 0;
    int height = 0;
    int channels = 0;
    Data samples;
    int at(int x, int y, int channel) const {
        return samples[(static_cast<size_t>(y) * width + x) * channels + channel];
    }
};

// A binary PGM, PPM or PAM file; an empty raster when it is not one.
Raster readNetpbm(const Data& file);

// The EPS rendered by Ghostscript at 72 dpi on its bounding box with the given device:
// ppmraw for grey and RGB pictures (its grey sibling pgmraw rounds odd levels down),
// pamcmyk32 for CMYK.
Raster renderEPS(const Data& eps, const std::string& device);

// A grey raster as RGB, each grey value in all three channels; other rasters unchanged.
Raster asRGB(const Raster& raster);

// The JPEG file decoded by djpeg into PNM (grey or RGB).
Raster decodeWithDjpeg(const Data& jpeg);

// The largest difference between two rasters of the same shape (256 when they differ in shape).
int largestDifference(const Raster& a, const Raster& b);

// A bitmap over its own memory, its bytes set by a simple pattern that uses every bit of
// every sample and differs from pixel to pixel and row to row. Colour samples of bitmaps with
// alpha are kept premultiplied (never above the alpha).
std::shared_ptr<BitmapImageRep> patternBitmap(int width, int height, int bitsPerSample,
                                              int samplesPerPixel, bool hasAlpha, bool isPlanar,
                                              const std::string& colorSpaceName);

// What the writers store for the bitmap: one grey, three RGB or four CMYK bytes per pixel,
// un-premultiplied, computed here independently of the row readers' fast paths.
Raster expectedSamples(const BitmapImageRep& bitmap);

Data textBytes(const std::string& text);
std::string bytesText(const Data& data);

// An 8-bit meshed bitmap of gentle gradients, for lossy encoders; translucent bitmaps have
// alpha from 128 to 255 and premultiplied colour.
std::shared_ptr<BitmapImageRep> smoothBitmap(int width, int height, int samplesPerPixel,
                                             bool hasAlpha, const std::string& colorSpaceName);

// The largest sample difference allowed between a smooth bitmap and its quality-75 JPEG.
inline constexpr int jpegTolerance = 8;
