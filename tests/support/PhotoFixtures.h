#pragma once

// Photographs as cameras and phones write them, made with exiv2 itself: camera tags, XMP,
// IPTC and an ICC profile put into file bytes.
#include <exiv2/exiv2.hpp>

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"
#include "support/TestProfiles.h"

using Tags = std::vector<std::pair<std::string, std::string>>;

// The file with the tags (Exif.*, Xmp.* and Iptc.* keys, values as exiv2 reads them from text),
// the profile and the EXIF thumbnail (JPEG bytes) added.
inline Data taggedPhoto(const Data& file, const Tags& tags, const Data& profile = {}, const Data& thumbnail = {}) {
    Exiv2::XmpParser::initialize();
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data(), long(file.size()));
    image->readMetadata();
    for (const auto& [key, value] : tags) {
        if (key.rfind("Exif.", 0) == 0) image->exifData()[key] = value;
        if (key.rfind("Xmp.", 0) == 0) image->xmpData()[key] = value;
        if (key.rfind("Iptc.", 0) == 0) image->iptcData()[key] = value;
    }
    if (!thumbnail.empty()) Exiv2::ExifThumb(image->exifData()).setJpegThumbnail(thumbnail.data(), long(thumbnail.size()));
    if (!profile.empty()) {
        Exiv2::DataBuf bytes(profile.data(), long(profile.size()));
        image->setIccProfile(bytes, true);
    }
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.open();
    Exiv2::DataBuf written = io.read(long(io.size()));
    io.close();
    return Data(written.pData_, written.pData_ + written.size_);
}
