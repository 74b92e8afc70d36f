#include "platform/image/ImageRep.h"

#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Decoders.h"
#include "platform/image/EPSImageRep.h"

ImageRep::~ImageRep() = default;

std::shared_ptr<ImageRep> ImageRep::imageRepWithContentsOfFile(const std::string& path) {
    // libtiff reads a TIFF file itself, a strip at a time, never the whole file into memory.
    if (isTIFFFile(path)) return decodeTIFFAtPath(path, true);
    Data data;
    if (!readFileContents(path, &data)) {
        logLine("Cannot read the file " + path);
        return nullptr;
    }
    return imageRepWithData(data);
}

std::shared_ptr<ImageRep> ImageRep::imageRepWithData(const Data& data) {
    if (EPSImageRep::isPostScriptOrPDF(data)) return EPSImageRep::initWithData(data);
    return BitmapImageRep::initWithData(data);
}
