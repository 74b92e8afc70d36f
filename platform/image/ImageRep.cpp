#include "platform/image/ImageRep.h"

#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/EPSImageRep.h"

ImageRep::~ImageRep() = default;

std::shared_ptr<ImageRep> ImageRep::imageRepWithContentsOfFile(const std::string& path) {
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
