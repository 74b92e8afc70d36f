#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/PixelBuffer.h"
#include "platform/image/ImageRep.h"

class AtomicFile;
class ImageMetadata;

// A raster picture: up to five planes of samples of 1, 2, 4 or 8 bits, meshed (all samples of a
// pixel together in plane 0) or planar (one plane per sample). Rows run top to bottom; each
// starts on a byte boundary, bytesPerRow apart. Colour samples of a bitmap with alpha are
// premultiplied by the alpha.
class BitmapImageRep : public ImageRep {
public:
    // Over caller memory when planes are given (nothing copied, the caller keeps it alive);
    // over its own zeroed memory when planes is nullptr or planes[0] is nullptr. A bytesPerRow
    // or bitsPerPixel of 0 is computed from the other arguments. nullptr when the layout is
    // impossible or its own buffer would exceed the pixel-buffer limit.
    static std::shared_ptr<BitmapImageRep> initWithBitmapDataPlanes(
        uint8_t* const* planes, int pixelsWide, int pixelsHigh, int bitsPerSample,
        int samplesPerPixel, bool hasAlpha, bool isPlanar, const std::string& colorSpaceName,
        int bytesPerRow, int bitsPerPixel);
    // A bitmap that describes a picture without holding its pixels: no planes, nothing to read.
    // nullptr when the layout is impossible.
    static std::shared_ptr<BitmapImageRep> initWithLayout(int pixelsWide, int pixelsHigh, int bitsPerSample,
                                                          int samplesPerPixel, bool hasAlpha, bool isPlanar,
                                                          const std::string& colorSpaceName);
    // Decodes TIFF, PNG, JPEG, GIF, BMP or PNM bytes; nullptr (and one log line) when it cannot.
    static std::shared_ptr<BitmapImageRep> initWithData(const Data& data);

    int bitsPerSample() const { return bitsPerSample_; }
    int samplesPerPixel() const { return samplesPerPixel_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool isPlanar() const { return isPlanar_; }
    const std::string& colorSpaceName() const { return colorSpaceName_; }
    int bytesPerRow() const { return bytesPerRow_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    int numberOfPlanes() const { return isPlanar_ ? samplesPerPixel_ : 1; }

    void getBitmapDataPlanes(uint8_t* planes[5]) const;  // unused planes set to nullptr
    // Hands the bitmap's own memory (all planes, one after the other) over to pixels and leaves
    // the bitmap without pixels (0 x 0, no planes); false for a bitmap over caller memory.
    bool releaseOwnedData(PixelBuffer* pixels);
    uint8_t* bitmapData() const { return planes_[0]; }   // plane 0

    // The TIFF compression the picture came with or will be written with: 1 none, 5 LZW,
    // 6 JPEG (factor = the JPEG factor, quality 100 - factor).
    void getCompression(int* compression, float* factor) const;
    void setCompression(int compression, float factor);

    // The camera metadata and colour profile the picture came with (nullptr for none); the
    // TIFF and JPEG export types write it back.
    const std::shared_ptr<const ImageMetadata>& metadata() const { return metadata_; }
    void setMetadata(std::shared_ptr<const ImageMetadata> metadata) { metadata_ = std::move(metadata); }

    // TIFF file bytes; empty Data ("no data") on failure or an unknown compression code.
    Data TIFFRepresentationUsingCompression(int compression, float factor) const;
    Data TIFFRepresentation() const;  // with its own compression and factor
    // The same bytes written to the file as they are made; false when they cannot be made or
    // written, which the file's error() tells apart. The file is not committed.
    bool writeTIFFUsingCompression(AtomicFile& file, int compression, float factor) const;

    static std::vector<std::string> imageFileTypes();  // bitmap file extensions, lower case

    // The largest pixel buffer a bitmap allocates or a decoder accepts (1 GiB).
    static constexpr uint64_t maximumBufferBytes = uint64_t(1) << 30;

private:
    BitmapImageRep() = default;

    uint8_t* planes_[5] = {};
    PixelBuffer ownedData_;
    int bitsPerSample_ = 0;
    int samplesPerPixel_ = 0;
    bool hasAlpha_ = false;
    bool isPlanar_ = false;
    std::string colorSpaceName_;
    int bytesPerRow_ = 0;
    int bitsPerPixel_ = 0;
    int compression_ = 1;
    float factor_ = 0;
    std::shared_ptr<const ImageMetadata> metadata_;
};
