#pragma once

#include <memory>
#include <string>

class BitmapImageRep;
class CompactBitmap;

// Reads a picture file as a document opens it: a bitmap as the file stores it, with the file's
// compression and factor; a vector picture rendered at 72 pixels per inch, with compression
// 5 (LZW) and factor 0. nullptr, with a one-line reason in error, when it cannot. Without
// pixels, a TIFF file's tags alone are read: the bitmap describes it but holds no pixels.
std::shared_ptr<BitmapImageRep> readPictureFile(const std::string& path, std::string* error, bool pixels = true);

// The pixel store of a picture file, as a document builds it (turned upright), with the compression and factor
// the file had. nullptr, with a one-line reason in error, when the file cannot be read or the
// store refuses it (a CMYK picture).
std::shared_ptr<CompactBitmap> openPictureStore(const std::string& path, int* compression,
                                                float* factor, std::string* error);
