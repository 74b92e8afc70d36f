#pragma once

#include <tiffio.h>

#include "platform/foundation/Data.h"

class AtomicFile;
class DecoderMessages;

// libtiff over bytes in memory, a file being read or a file being written, its errors and warnings going to
// messages. Bytes in memory and a file are read through the same procedures, nothing mapped,
// so the same bytes give the same answer; writing grows data or writes the file as libtiff goes. Close with TIFFClose; the bytes, the Data or the file and
// the messages must outlive the handle.
TIFF* openTIFFForReading(const Data& data, DecoderMessages* messages);
// Reads an open file of that size in place, strip by strip; the file stays open after TIFFClose.
TIFF* openTIFFForReading(int fd, uint64_t size, DecoderMessages* messages);
// A second handle over what a reading handle reads, to read it on another thread.
TIFF* openTIFFAgainForReading(TIFF* tiff, DecoderMessages* messages);
TIFF* openTIFFForWriting(Data* data, DecoderMessages* messages);
TIFF* openTIFFForWriting(AtomicFile* file, DecoderMessages* messages);
