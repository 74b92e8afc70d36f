#pragma once

#include <string>

#include "platform/foundation/Data.h"

class BitmapImageRep;
class CompactBitmap;

// The six export types: 0 TIFF uncompressed, 1 TIFF with LZW, 2 TIFF with JPEG (factor 10),
// 3 EPS Level 1, 4 EPS with JPEG data, 5 JFIF JPEG.

// The type written as a decimal number 0 to 5.
bool parseExportType(const std::string& text, int* type);
// Whether this program can write the type yet.
bool exportTypeIsAvailable(int type);
const char* exportTypeName(int type);

// The file contents; empty when the writer gives no data.
Data dataForBitmap(const BitmapImageRep& bitmap, int type);

// Writes the store as the type to path, atomically; false with a one-line reason in error.
bool writeExportFile(const CompactBitmap& store, int type, const std::string& path,
                     std::string* error);
