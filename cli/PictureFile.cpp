/*
 * Opens a picture file for the commands, either as a bitmap or as a ready pixel store.
 * readPictureFile brings bitmap and vector files to one bitmap type; openPictureStore builds on
 * it, refuses CMYK and turns the picture upright.
 */
#include "cli/PictureFile.h"

#include "engine/CompactBitmap.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/Decoders.h"
#include "platform/image/EPSImageRep.h"
#include "platform/image/UprightBitmap.h"

std::shared_ptr<BitmapImageRep> readPictureFile(const std::string& path, std::string* error, bool pixels) {
    // The readers' log lines become the reason of the one-line message.
    LogCapture capture;
    std::shared_ptr<BitmapImageRep> bitmap;
    // The TIFF test runs only when pixels is false; other formats are read in full even then.
    std::shared_ptr<ImageRep> representation =
        pixels || !isTIFFFile(path) ? ImageRep::imageRepWithContentsOfFile(path) : decodeTIFFAtPath(path, false);
    if (auto vector = std::dynamic_pointer_cast<EPSImageRep>(representation)) {
        bitmap = vector->render();
    } else {
        // The cast gives null both for a failed read and for a representation that is no bitmap,
        // so one check below covers both.
        bitmap = std::dynamic_pointer_cast<BitmapImageRep>(representation);
    }
    if (!bitmap) {
        *error = "cannot read " + path;
        // The last captured line is given as the reason.
        if (!capture.lines().empty()) *error += " (" + capture.lines().back() + ")";
    }
    return bitmap;
}

std::shared_ptr<CompactBitmap> openPictureStore(const std::string& path, int* compression,
                                                float* factor, std::string* error) {
    std::shared_ptr<BitmapImageRep> bitmap = readPictureFile(path, error);
    if (!bitmap) return nullptr;
    if (bitmap->colorSpaceName() == NSDeviceCMYKColorSpace) {
        *error = path + " is a CMYK picture; only grey and RGB pictures can be opened";
        return nullptr;
    }
    // Must come before the next statement, which moves the bitmap away.
    bitmap->getCompression(compression, factor);
    std::shared_ptr<CompactBitmap> store = CompactBitmap::initTakingBitmap(uprightBitmap(std::move(bitmap)));
    if (!store) *error = "cannot read " + path;
    return store;
}
