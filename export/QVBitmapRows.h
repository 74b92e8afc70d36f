#pragma once

#include <cstdint>
#include <string>

// Row access to platform bitmaps of every layout (1, 2, 4 or 8 bits per sample, meshed or
// planar, with or without alpha, grey, RGB or CMYK) through two working formats with 8 bits
// per channel and straight (not premultiplied) alpha:
//   RGBA  — 4 bytes per pixel: red, green, blue, alpha;
//   CMYKA — 5 bytes per pixel: cyan, magenta, yellow, black, alpha.
// The bitmap is described as the platform bitmap reports it: its plane pointers (only the
// first is used for meshed data), bytes per row, bits per sample, samples per pixel (alpha
// included), colour space name, planar and alpha flags. Colour samples of bitmaps with alpha
// are premultiplied. Nothing is checked: positions, widths and buffers must fit the bitmap.
//
// A colour space a function does not accept prints a message to standard output and ends the
// process with status 100; classify with QVColorSpaceFromNamedSpace first to avoid that.

// Luminance weights: grey = (QVWeightR·red + QVWeightG·green + QVWeightB·blue) >> 8.
inline constexpr int QVWeightR = 77;
inline constexpr int QVWeightG = 151;
inline constexpr int QVWeightB = 28;

// Colour space codes.
enum : int {
    QVWhiteColorSpace = 0,  // grey, 0 = black (calibrated or device white)
    QVBlackColorSpace = 1,  // grey, 0 = white (calibrated or device black)
    QVCalibratedRGBColorSpace = 2,
    QVDeviceRGBColorSpace = 3,
    QVCMYKColorSpace = 4,
    QVUnknownColorSpace = 5,  // accepted by none of the row functions
};

int QVColorSpaceFromNamedSpace(const std::string& colorSpaceName);

// Reads width pixels of row y from column x. Grey and RGB bitmaps only.
void QVGetRowRGBA(const uint8_t* const* planes, uint8_t* rgba, int x, int y, int width,
                  int bytesPerRow, int bitsPerSample, int samplesPerPixel,
                  const std::string& colorSpaceName, bool isPlanar, bool hasAlpha);

// Reads width pixels of row y from column x. Device CMYK bitmaps only.
void QVGetRowCMYKA(const uint8_t* const* planes, uint8_t* cmyka, int x, int y, int width,
                   int bytesPerRow, int bitsPerSample, int samplesPerPixel,
                   const std::string& colorSpaceName, bool isPlanar, bool hasAlpha);

// Stores width pixels into row y from column x; bits of the row outside them are kept.
// Grey and RGB bitmaps only.
void QVPutRowRGBA(uint8_t* const* planes, const uint8_t* rgba, int x, int y, int width,
                  int bytesPerRow, int bitsPerSample, int samplesPerPixel,
                  const std::string& colorSpaceName, bool isPlanar, bool hasAlpha);

// Stores width pixels into row y from column x; the alpha sample is stored when
// samplesPerPixel is 5. Device CMYK bitmaps only.
void QVPutRowCMYKA(uint8_t* const* planes, const uint8_t* cmyka, int x, int y, int width,
                   int bytesPerRow, int bitsPerSample, int samplesPerPixel,
                   const std::string& colorSpaceName, bool isPlanar);

// Copies width pixels of one row between two bitmaps of the same bits per sample, samples
// per pixel and planarity, without conversion; destination bits around them are kept. The
// rows may overlap when source and destination start at the same bit of a byte.
void QVBlitRow(const uint8_t* const* sourcePlanes, int sourceBytesPerRow, int sourceX, int sourceY,
               int width, uint8_t* const* destinationPlanes, int destinationBytesPerRow,
               int destinationX, int destinationY, int bitsPerSample, int samplesPerPixel,
               bool isPlanar);

// QVBlitRow for height rows, advancing downwards in both bitmaps.
void QVBlitRect(const uint8_t* const* sourcePlanes, int sourceBytesPerRow, int sourceX, int sourceY,
                int width, int height, uint8_t* const* destinationPlanes,
                int destinationBytesPerRow, int destinationX, int destinationY, int bitsPerSample,
                int samplesPerPixel, bool isPlanar);
