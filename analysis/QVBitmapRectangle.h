#pragma once

class BitmapImageRep;
class Color;

// Fills the whole bitmap with the colour.
void clearWithColor(BitmapImageRep& bitmap, const Color& color);

// Fills the rectangle of width × height pixels whose lower-left corner is column x, y rows up
// from the bottom edge, clipped to the bitmap, with the colour (taken in device CMYK for CMYK
// bitmaps, calibrated RGB for the others, alpha included). Nothing changes for an empty
// rectangle or a bitmap whose samples do not fit its colour space.
void clearRectangle(BitmapImageRep& bitmap, int x, int y, int width, int height,
                    const Color& color);
