#pragma once

#include "export/QVNullEncodeFilter.h"

#include <cstddef>
#include <string>

class BitmapImageRep;

// Text pieces of the PostScript writers.

// One processBytes call with the text's bytes.
void writeText(QVNullEncodeFilter& filter, const std::string& text);

// A real number as "%f" prints it in the C locale (six decimals), whatever the process's
// locale: PostScript reads only the full stop as the decimal mark.
std::string fixed6(double value);

// Colour components per pixel in the file: the samples without alpha.
int colourComponents(const BitmapImageRep& bitmap);

// "w h 8 [ w/W 0 0 -h/H 0 h]\n": maps the bounding box onto the samples, first row on top.
std::string imageMatrixLine(const BitmapImageRep& bitmap);

// "false n colorimage\n\n".
std::string colorimageLine(const BitmapImageRep& bitmap);

// Room for a file whose encoding turns every `in` sample bytes into at most `out` bytes (hex
// lines: 73 per 36; ASCII85 lines: at most 76 per 60), with some for the text around them, so
// that a large file is not copied while its buffer grows.
size_t encodedSize(const BitmapImageRep& bitmap, size_t out, size_t in);
