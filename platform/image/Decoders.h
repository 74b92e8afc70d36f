#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Data.h"

class BitmapImageRep;
class DecoderMessages;

// The bitmap decoders. Each answers nullptr after one log line when the bytes are not a picture
// it can read, and refuses a picture whose opening would pass the OpeningBudget (its bitmap,
// the decoder's buffers and the pixel store together) before allocating it.
std::shared_ptr<BitmapImageRep> decodeBitmap(const Data& data);  // by the file's signature
std::shared_ptr<BitmapImageRep> decodeTIFF(const Data& data);
// A TIFF file read by libtiff strip by strip from the open file of that size, never whole
// into memory; with pixels false only its tags are read, and the bitmap describes the picture
// without holding pixels (no planes).
std::shared_ptr<BitmapImageRep> decodeTIFFFile(int fd, uint64_t size, bool pixels);
// Whether path names a regular file that begins as a TIFF file does.
bool isTIFFFile(const std::string& path);
// decodeTIFFFile of the file at path; nullptr after one log line when it cannot be opened.
std::shared_ptr<BitmapImageRep> decodeTIFFAtPath(const std::string& path, bool pixels);
std::shared_ptr<BitmapImageRep> decodePNG(const Data& data);
std::shared_ptr<BitmapImageRep> decodeJPEG(const Data& data);
// Whether the bytes begin as a JPEG stream does.
bool hasJPEGSignature(const Data& data);
// decodeJPEG at 1/denominator (1, 2, 4 or 8) of the pixels each way, through libjpeg's DCT
// scaling; the size in points stays the whole picture's.
std::shared_ptr<BitmapImageRep> decodeJPEGAtScale(const Data& data, int denominator);
// The bitmap of decodeJPEG without its pixels (as initWithLayout makes one).
std::shared_ptr<BitmapImageRep> describeJPEG(const Data& data);
std::shared_ptr<BitmapImageRep> decodeGIF(const Data& data);
std::shared_ptr<BitmapImageRep> decodeBMP(const Data& data);
std::shared_ptr<BitmapImageRep> decodePNM(const Data& data);

// An 8-bit meshed bitmap of its own memory for a decoder to fill; nullptr and the failure
// logged through messages when it would be too large. The decoder's other buffers of the
// same picture (workingBytes) count against the same OpeningBudget. With padRows, rows are
// padded to whole multiples of 8 bytes, as the pixel store's are, so a store takes the memory
// over as it is.
std::shared_ptr<BitmapImageRep> makeDecodedBitmap(uint64_t pixelsWide, uint64_t pixelsHigh,
                                                  int samplesPerPixel, bool hasAlpha,
                                                  const std::string& colorSpaceName,
                                                  const DecoderMessages& messages,
                                                  uint64_t workingBytes = 0, bool padRows = false);
// Multiplies the colour samples by the alpha sample (the last), for pictures whose files keep
// them apart: bitmaps hold premultiplied colour.
void premultiplyAlpha(BitmapImageRep* rep);
// The JPEG factor (100 - quality) a JPEG stream's quantisation tables imply, the quality being
// the one whose libjpeg tables come closest; 0 when the stream holds no tables.
float estimateJPEGFactor(const uint8_t* stream, size_t length);
