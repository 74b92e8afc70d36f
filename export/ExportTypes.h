#pragma once

#include <string>

#include "platform/foundation/Data.h"

class BitmapImageRep;

// The six file forms a document is saved or exported in, by code:
//   0 TIFF uncompressed, 1 TIFF LZW, 2 TIFF JPEG (factor 10), 3 EPS Level 1 (hexadecimal),
//   4 EPS with DCT data (quality 75), 5 JFIF (quality 75).
constexpr int exportTypeCount = 6;
// The file contents for a code; no data for any other code or when the writer fails. TIFF
// and JPEG carry the bitmap's metadata (see ImageMetadata::writeInto); when it cannot be
// written there is no data either, with the reason in error (or, without error, the log).
Data dataForBitmap(const BitmapImageRep& bitmap, int exportType, std::string* error);
Data dataForBitmap(const BitmapImageRep& bitmap, int exportType);

// The code written as a decimal number 0 to 5.
bool parseExportType(const std::string& text, int* exportType);
const char* exportTypeName(int exportType);

// Writes the bitmap as the type to path, atomically; false with a one-line reason in error.
bool saveBitmap(const BitmapImageRep& bitmap, const std::string& path, int exportType, std::string* error);
// The same, with the reason written to the log as one line. On failure the old file is intact.
bool saveBitmap(const BitmapImageRep& bitmap, const std::string& path, int exportType);

// The extension a file of the type must have: "eps" for 3 and 4, "jpg" for 5, "tiff" for
// every other code.
const char* requiredFileTypeForExportType(int exportType);

// The type a plain Save chooses for a picture read from path with that compression and factor,
// by the extension (compared case-sensitively): "tiff" by the compression, "jpg" JFIF, "eps"
// by the compression; -1 for any other extension.
int prudentExportTypeForFile(const std::string& path, int compression, float factor);
