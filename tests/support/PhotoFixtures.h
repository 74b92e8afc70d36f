#pragma once

// Photographs as cameras and phones write them, made with exiv2 and lcms2 themselves: camera
// tags, XMP, IPTC and an ICC profile put into file bytes.
#include <exiv2/exiv2.hpp>
#include <lcms2.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"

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

inline Data savedProfile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Data bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// An RGB profile of Adobe RGB's primaries, D65 white and gamma 2.2, named as such.
inline Data adobeLikeProfile() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsMLU* name = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(name, "en", "US", "Wide gamut test RGB");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, name);
    cmsMLUfree(name);
    return savedProfile(profile);
}

inline Data sRGBProfile() { return savedProfile(cmsCreate_sRGBProfile()); }
