#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/PixelBuffer.h"

class BitmapImageRep;
class ImageMetadata;
class ThreadPool;

// The pixel store of the adjustment engine: three 8-bit samples per pixel (red, green, blue),
// no alpha, rows top to bottom, each row padded with zero bytes to a multiple of 8 bytes, and
// a frame that places the pixels in the picture (points, y up). Modules read and write the
// buffer directly through bitmapData(); the padding is never given another value.
class CompactBitmap {
public:
    // nullptr for no bitmap, for a device CMYK bitmap and for one whose store would be too large
    // to address or, with the bitmap beside it, pass the OpeningBudget (with one log line);
    // every other layout goes through the RGBA row reader.
    static std::shared_ptr<CompactBitmap> initWithBitmap(const BitmapImageRep* bitmap);
    // The same store from a bitmap the caller gives up: where the bitmap alone owns memory laid
    // out as the store's, the store takes it over (and the bitmap is left without pixels).
    static std::shared_ptr<CompactBitmap> initTakingBitmap(std::shared_ptr<BitmapImageRep> bitmap);
    // nullptr when the bytes or the file cannot be read or decoded.
    static std::shared_ptr<CompactBitmap> initWithData(const Data& data);
    static std::shared_ptr<CompactBitmap> initWithContentsOfFile(const std::string& path);
    // A black store of at least 1 × 1 pixels, LZW compression, frame (0, 0, width, height).
    static std::shared_ptr<CompactBitmap> initWithPixelSize(int pixelsWide, int pixelsHigh);

    // A store with the same fields and its own copy of the pixels.
    std::shared_ptr<CompactBitmap> copy() const;
    // A new store of the given pixel size (at least 1 × 1) showing the rectangle of this one;
    // its frame is the rectangle.
    std::shared_ptr<CompactBitmap> cutFromRect(Rect rect, int pixelsWide, int pixelsHigh) const;

    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    int bytesPerRow() const { return bytesPerRow_; }
    // Valid until transferContentFrom() changes the size or the store is destroyed.
    uint8_t* bitmapData() { return data_.data(); }
    const uint8_t* bitmapData() const { return data_.data(); }
    Rect frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }
    // The TIFF compression code and factor TIFFRepresentation() uses.
    int compression() const { return compression_; }
    float factor() const { return factor_; }
    // The metadata of the picture the store was made from (nullptr for none); commits keep it,
    // nsBitmapRepresentation() hands it on to the writers.
    const std::shared_ptr<const ImageMetadata>& metadata() const { return metadata_; }

    // Fills every pixel of this store with the nearest pixel of source under the lower-left
    // corner of the pixel's cell, the rectangle being in source's frame coordinates; points
    // outside source take its nearest edge pixel. This store's frame is not used.
    void blitFromBitmap(const CompactBitmap& source, Rect sourceRect);
    // The same pixels of source as performGaussianBlur(2) would leave it, computed for the
    // pixels taken alone (in bands of rows on the pool), so that no blurred copy of source is made.
    void blitBlurredFromBitmap(const CompactBitmap& source, Rect sourceRect, ThreadPool& pool);
    // Makes this store an exact copy of other; the buffer is kept when the sizes agree.
    void transferContentFrom(const CompactBitmap& other);
    // Binomial blur in place: along the rows, then the columns, passes / 2 five-tap passes and
    // passes % 2 three-tap passes, each rounding down. Nothing happens for passes <= 0.
    void performGaussianBlur(int passes);
    // How many samples, of all three channels, have each value.
    std::array<uint64_t, 256> sampleCounts() const;

    // Draws the pixels into frame in the current Graphics; nothing without one.
    void draw() const;
    // A platform bitmap over this store's own buffer (nothing copied): it must not outlive
    // the store. Calibrated RGB, size in points = the frame's size.
    std::shared_ptr<BitmapImageRep> nsBitmapRepresentation() const;
    // TIFF file bytes; empty when the writer gives no data.
    Data TIFFRepresentationUsingCompression(int compression, float factor) const;
    Data TIFFRepresentation() const;

private:
    CompactBitmap(int pixelsWide, int pixelsHigh);
    // Compression, factor, frame and metadata, as a store made from the bitmap has them.
    void takeFieldsOf(const BitmapImageRep& bitmap);

    PixelBuffer data_;
    int compression_ = 5;
    Rect frame_;
    float factor_ = 0;
    int bytesPerRow_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    std::shared_ptr<const ImageMetadata> metadata_;
};
