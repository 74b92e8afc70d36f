#pragma once

#include "platform/foundation/Data.h"

class BitmapImageRep;
class QVNullEncodeFilter;

// Encapsulated PostScript from a platform bitmap: a comment header, a colorimage program that
// draws the picture at its natural size, and the encoded samples. Each writer builds its own
// filter chain and answers the whole file; an empty Data is "no data".

// The comment header (the level only names the caller's intent; the lines are the same).
void buildHeader(const BitmapImageRep& bitmap, QVNullEncodeFilter& sink, bool level2);
// Every sample of the bitmap, row by row from the top, into the chain; the stream is not ended.
void writeImageData(const BitmapImageRep& bitmap, QVNullEncodeFilter& head);

// Level 1, hexadecimal data read with readhexstring.
Data writeLevel1EPS(const BitmapImageRep& bitmap);
// Level 2, ASCII85 data, run-length compressed underneath when runLength is true.
Data writeEPSRunlength(const BitmapImageRep& bitmap, bool runLength);
// Level 2, a JFIF stream of the given quality in ASCII85; no data when the JPEG library fails.
Data writeEPSJpgQFactor(const BitmapImageRep& bitmap, int qFactor);
