#pragma once

#include <cstdint>

class BitmapImageRep;

// The row functions of export/QVBitmapRows.h applied to a whole platform bitmap. Callers
// work in row pieces of at most rowPiece pixels.
inline constexpr int rowPiece = 256;

// The colour samples of a pixel: 1 for grey, 3 for RGB, 4 for CMYK, 0 for an unknown space.
int colorSamples(const BitmapImageRep& bitmap);
// True when the samples per pixel hold what the colour space and alpha flag call for (one
// grey, three RGB or four CMYK samples, then the alpha): the row functions read no further.
bool hasRowLayout(const BitmapImageRep& bitmap);
bool isCMYKBitmap(const BitmapImageRep& bitmap);

void getRowRGBA(const BitmapImageRep& bitmap, uint8_t* rgba, int x, int y, int width);
void getRowCMYKA(const BitmapImageRep& bitmap, uint8_t* cmyka, int x, int y, int width);
void putRowRGBA(const BitmapImageRep& bitmap, const uint8_t* rgba, int x, int y, int width);
void putRowCMYKA(const BitmapImageRep& bitmap, const uint8_t* cmyka, int x, int y, int width);
// Copies width pixels inside the bitmap from (sourceX, sourceY) to (x, y).
void blitRow(const BitmapImageRep& bitmap, int sourceX, int sourceY, int width, int x, int y);
