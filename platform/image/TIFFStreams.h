#pragma once

#include <tiffio.h>

#include "platform/foundation/Data.h"

class DecoderMessages;

// libtiff over bytes in memory, its errors and warnings going to messages. Reading maps the
// bytes, so libtiff makes no copies of strips; writing grows data. Close with TIFFClose; the
// bytes, the Data and the messages must outlive the handle.
TIFF* openTIFFForReading(const Data& data, DecoderMessages* messages);
TIFF* openTIFFForWriting(Data* data, DecoderMessages* messages);
