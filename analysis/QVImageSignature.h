#pragma once

#include <string>

class BitmapImageRep;

// A picture reduced to coarse colour digits. A digit is the character
// 48 + 16 × (green / 64) + 4 × (red / 64) + blue / 64 of an area's average colour
// ('0' … 'o'); a CMYK pixel contributes 255 − C − K and so on, unclamped.

// The digit of columns x0 … x1 − 1 and rows y0 … y1 − 1 (from the top), clipped to the
// picture; an empty area gives '0'.
char digitForArea(const BitmapImageRep& bitmap, int x0, int x1, int y0, int y1);
// n × n digits, row by row from the top; each digit averages an area two cells wide and high
// centred on its cell, so neighbours overlap.
std::string signatureWithResolution(const BitmapImageRep& bitmap, int n);
// The 3 × 3 signature followed by the 5 × 5 one (34 characters).
std::string imageSignature(const BitmapImageRep& bitmap);
