#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Data.h"

class BitmapImageRep;

// What a photograph carries besides its pixels: EXIF (with GPS and the maker note), XMP and
// IPTC as exiv2 reads them from the file, and the ICC profile the decoder found. A value that
// never changes once made; bitmaps share it.
//
// A block that is broken, hostile or larger than maximumBlockBytes is left out with one log
// line; the picture itself always opens.
class ImageMetadata {
public:
    static constexpr size_t maximumBlockBytes = size_t(4) << 20;
    struct Blocks;  // EXIF, XMP and IPTC as exiv2 holds them

    ~ImageMetadata();

    // Metadata of the profile alone (as a decoder found it); nullptr for an empty profile or
    // one that is not a whole ICC profile (logged).
    static std::shared_ptr<const ImageMetadata> initWithICCProfile(Data profile);
    // Adds what the file's bytes (or the file at path) carry to the bitmap's metadata; leaves
    // the bitmap without metadata when there is none.
    static void readInto(BitmapImageRep& bitmap, const Data& file);
    static void readFileInto(BitmapImageRep& bitmap, const std::string& path);

    // The EXIF orientation, 1 to 8; 1 when there is none or it is out of range.
    int orientation() const { return orientation_; }
    // The same metadata for the picture turned upright: orientation 1; nullptr when nothing
    // else is left.
    std::shared_ptr<const ImageMetadata> upright() const;
    const Data& iccProfile() const { return iccProfile_; }
    bool hasExif() const;
    bool hasXmp() const;
    bool hasIptc() const;

    // Puts the metadata into the TIFF or JPEG file bytes written from bitmap: the orientation
    // 1, the bitmap's pixel dimensions, the software "Clarivo" and the modification date of
    // now; the EXIF thumbnail is left out, and so is a profile of another colour space than
    // the bitmap's. False, with the reason, when exiv2 cannot write the file.
    bool writeInto(Data* file, const BitmapImageRep& bitmap, std::string* error) const;

private:
    ImageMetadata();
    // The bitmap's metadata with the blocks added; the problem, when there was one, logged.
    static void attach(BitmapImageRep& bitmap, std::unique_ptr<Blocks> blocks, int orientation,
                       const std::string& problem);

    std::unique_ptr<Blocks> blocks_;
    Data iccProfile_;
    int orientation_ = 1;
};
