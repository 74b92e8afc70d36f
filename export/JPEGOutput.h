#pragma once

#include "platform/foundation/Data.h"

class BitmapImageRep;
class QVNullEncodeFilter;

// JPEG compression of a platform bitmap through libjpeg (baseline, the library's quality
// scaling): grey bitmaps as one component, RGB as YCbCr with chroma halved both ways, CMYK as
// four full-resolution components; always with a JFIF header.

// Sends the complete JFIF stream into filter without ending the stream. false when the
// library refuses the picture (an error is logged, never fatal); what was sent by then is to
// be thrown away. Library warnings go to the log too.
bool writeJPGimageData(const BitmapImageRep& bitmap, QVNullEncodeFilter& filter, int qFactor);

// The JFIF file; no data when compression fails.
Data writeJFIFJpgQFactor(const BitmapImageRep& bitmap, int qFactor);
