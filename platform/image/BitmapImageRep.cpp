/*
 * Checks a bitmap's layout and points its planes either at the caller's memory or into one zeroed
 * buffer of its own. The factories go through initWithBitmapDataPlanes or the decoders and answer
 * nullptr rather than a half-filled bitmap. Whether ownedData_ is empty later decides if
 * releaseOwnedData can hand the pixels on.
 */
#include "platform/image/BitmapImageRep.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/image/ColorSpaceNames.h"
#include "platform/image/Decoders.h"

namespace {

// Compares the text, not the address, so a caller's own copy of a name is accepted.
bool isKnownColorSpace(const std::string& name) {
    for (const std::string* known :
         {&NSCalibratedWhiteColorSpace, &NSDeviceWhiteColorSpace, &NSCalibratedBlackColorSpace,
          &NSDeviceBlackColorSpace, &NSCalibratedRGBColorSpace, &NSDeviceRGBColorSpace,
          &NSDeviceCMYKColorSpace})
        if (name == *known) return true;
    return false;
}

}  // namespace

std::shared_ptr<BitmapImageRep> BitmapImageRep::initWithBitmapDataPlanes(
    uint8_t* const* planes, int pixelsWide, int pixelsHigh, int bitsPerSample,
    int samplesPerPixel, bool hasAlpha, bool isPlanar, const std::string& colorSpaceName,
    int bytesPerRow, int bitsPerPixel) {
    if (pixelsWide < 1 || pixelsHigh < 1) return nullptr;
    if (bitsPerSample != 1 && bitsPerSample != 2 && bitsPerSample != 4 && bitsPerSample != 8)
        return nullptr;
    // Five is the size of planes_, which a planar bitmap fills with one plane per sample. Alpha
    // needs at least one colour sample beside it.
    if (samplesPerPixel < 1 || samplesPerPixel > 5 || (hasAlpha && samplesPerPixel < 2))
        return nullptr;
    if (!isKnownColorSpace(colorSpaceName)) return nullptr;

    const int planeCount = isPlanar ? samplesPerPixel : 1;
    // A planar plane carries one sample per pixel: 8-bit RGB takes 24 bits per pixel meshed but 8
    // planar.
    const int64_t pixelBits = int64_t(bitsPerSample) * (isPlanar ? 1 : samplesPerPixel);
    if (bitsPerPixel == 0) bitsPerPixel = int(pixelBits);
    if (bitsPerPixel < pixelBits) return nullptr;
    // Rounds up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes. The 64-bit product
    // is compared with INT32_MAX before it is narrowed to int.
    const int64_t minimumRow = (int64_t(pixelsWide) * bitsPerPixel + 7) / 8;
    if (minimumRow > INT32_MAX) return nullptr;
    if (bytesPerRow == 0) bytesPerRow = int(minimumRow);
    if (bytesPerRow < minimumRow) return nullptr;

    auto rep = std::shared_ptr<BitmapImageRep>(new BitmapImageRep);
    if (planes == nullptr || planes[0] == nullptr) {
        const uint64_t planeBytes = uint64_t(bytesPerRow) * uint64_t(pixelsHigh);
        const uint64_t total = planeBytes * uint64_t(planeCount);
        if (total > maximumBufferBytes) return nullptr;
        try {
            rep->ownedData_ = PixelBuffer(total);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        // Planes lie back to back: with 100-byte rows and 10 rows they start at 0, 1000 and 2000.
        for (int i = 0; i < planeCount; ++i) rep->planes_[i] = rep->ownedData_.data() + i * planeBytes;
    } else {
        // Every plane the layout uses must be given. ownedData_ stays empty here, which marks the
        // memory as the caller's.
        for (int i = 0; i < planeCount; ++i) {
            if (planes[i] == nullptr) return nullptr;
            rep->planes_[i] = planes[i];
        }
    }
    rep->pixelsWide_ = pixelsWide;
    rep->pixelsHigh_ = pixelsHigh;
    rep->size_ = Size{float(pixelsWide), float(pixelsHigh)};
    rep->bitsPerSample_ = bitsPerSample;
    rep->samplesPerPixel_ = samplesPerPixel;
    rep->hasAlpha_ = hasAlpha;
    rep->isPlanar_ = isPlanar;
    rep->colorSpaceName_ = colorSpaceName;
    rep->bytesPerRow_ = bytesPerRow;
    rep->bitsPerPixel_ = bitsPerPixel;
    return rep;
}

std::shared_ptr<BitmapImageRep> BitmapImageRep::initWithLayout(int pixelsWide, int pixelsHigh, int bitsPerSample,
                                                               int samplesPerPixel, bool hasAlpha, bool isPlanar,
                                                               const std::string& colorSpaceName) {
    // The checks of a bitmap over caller memory, then no memory at all.
    uint8_t none = 0;
    // Non-null addresses steer the factory into its caller-memory branch, so nothing is allocated
    // and the buffer limit does not apply.
    uint8_t* const planes[5] = {&none, &none, &none, &none, &none};
    auto rep = initWithBitmapDataPlanes(planes, pixelsWide, pixelsHigh, bitsPerSample, samplesPerPixel,
                                        hasAlpha, isPlanar, colorSpaceName, 0, 0);
    // The planes point at a local variable and would dangle once this returns.
    if (rep) std::fill(std::begin(rep->planes_), std::end(rep->planes_), nullptr);
    return rep;
}

std::shared_ptr<BitmapImageRep> BitmapImageRep::initWithData(const Data& data) {
    return decodeBitmap(data);
}

// Also answers false, leaving pixels untouched, for a bitmap from initWithLayout. Width and height
// must be read before the call; bytesPerRow and the sample layout stay readable after it.
bool BitmapImageRep::releaseOwnedData(PixelBuffer* pixels) {
    if (ownedData_.empty()) return false;
    *pixels = std::move(ownedData_);
    for (uint8_t*& plane : planes_) plane = nullptr;
    pixelsWide_ = pixelsHigh_ = 0;
    return true;
}

void BitmapImageRep::getBitmapDataPlanes(uint8_t* planes[5]) const {
    for (int i = 0; i < 5; ++i) planes[i] = planes_[i];
}

void BitmapImageRep::getCompression(int* compression, float* factor) const {
    // Either pointer may be null when the caller wants just one of the values.
    if (compression) *compression = compression_;
    if (factor) *factor = factor_;
}

void BitmapImageRep::setCompression(int compression, float factor) {
    compression_ = compression;
    factor_ = factor;
}

Data BitmapImageRep::TIFFRepresentation() const {
    return TIFFRepresentationUsingCompression(compression_, factor_);
}

std::vector<std::string> BitmapImageRep::imageFileTypes() {
    return {"tiff", "tif", "png", "jpg", "jpeg", "gif", "bmp", "pnm", "pbm", "pgm", "ppm"};
}
