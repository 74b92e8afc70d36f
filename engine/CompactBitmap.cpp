#include "engine/CompactBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/view/Graphics.h"

namespace {

// Rows are padded to whole multiples of 8 bytes.
int paddedBytesPerRow(int pixelsWide) { return (3 * pixelsWide + 7) / 8 * 8; }

// One three-tap pass, (s[i-1] + 2·s[i] + s[i+1]) / 4 rounded down, over m samples stride
// apart, in place; the window holds the values from before the pass, and the end samples
// stand in for those beyond the ends.
void blurPass3(uint8_t* p, int m, ptrdiff_t stride) {
    if (m < 2) return;
    unsigned previous = p[0], current = p[0];
    for (int i = 0; i < m - 1; ++i, p += stride) {
        unsigned next = p[stride];
        *p = static_cast<uint8_t>((previous + 2 * current + next) >> 2);
        previous = current;
        current = next;
    }
    *p = static_cast<uint8_t>((previous + 3 * current) >> 2);
}

// One five-tap pass, (s[i-2] + 4·s[i-1] + 6·s[i] + 4·s[i+1] + s[i+2]) / 16 rounded down.
void blurPass5(uint8_t* p, int m, ptrdiff_t stride) {
    if (m < 3) return;
    unsigned a = p[0], b = p[0], c = p[0], d = p[stride], e = p[2 * stride];
    int i = 0;
    for (; i < m - 3; ++i, p += stride) {
        *p = static_cast<uint8_t>((a + 4 * b + 6 * c + 4 * d + e) >> 4);
        a = b;
        b = c;
        c = d;
        d = e;
        e = p[3 * stride];
    }
    for (; i < m; ++i, p += stride) {  // e stays the last sample
        *p = static_cast<uint8_t>((a + 4 * b + 6 * c + 4 * d + e) >> 4);
        a = b;
        b = c;
        c = d;
        d = e;
    }
}

void blurLine(uint8_t* p, int m, ptrdiff_t stride, int passes) {
    for (int k = 0; k < passes / 2; ++k) blurPass5(p, m, stride);
    if (passes % 2) blurPass3(p, m, stride);
}

}  // namespace

CompactBitmap::CompactBitmap(int pixelsWide, int pixelsHigh)
    : data_(static_cast<size_t>(paddedBytesPerRow(pixelsWide)) * static_cast<size_t>(pixelsHigh)),
      frame_(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)),
      bytesPerRow_(paddedBytesPerRow(pixelsWide)),
      pixelsWide_(pixelsWide),
      pixelsHigh_(pixelsHigh) {}

std::shared_ptr<CompactBitmap> CompactBitmap::initWithBitmap(const BitmapImageRep* bitmap) {
    if (!bitmap || bitmap->colorSpaceName() == NSDeviceCMYKColorSpace) return nullptr;
    std::shared_ptr<CompactBitmap> store(
        new CompactBitmap(std::max(0, bitmap->pixelsWide()), std::max(0, bitmap->pixelsHigh())));
    bitmap->getCompression(&store->compression_, &store->factor_);
    store->frame_ = Rect(Point{0, 0}, bitmap->size());

    uint8_t* planes[5];
    bitmap->getBitmapDataPlanes(planes);
    const int bytesPerRow = bitmap->bytesPerRow(), bitsPerSample = bitmap->bitsPerSample();
    const int samplesPerPixel = bitmap->samplesPerPixel();
    const bool hasAlpha = bitmap->hasAlpha(), isPlanar = bitmap->isPlanar();
    const std::string& colorSpace = bitmap->colorSpaceName();

    uint8_t scratch[256 * 4];
    for (int y = 0; y < store->pixelsHigh_; ++y) {
        uint8_t* out = store->data_.data() + static_cast<size_t>(y) * store->bytesPerRow_;
        for (int x = 0; x < store->pixelsWide_; x += 256) {
            int count = std::min(256, store->pixelsWide_ - x);
            QVGetRowRGBA(planes, scratch, x, y, count, bytesPerRow, bitsPerSample, samplesPerPixel,
                         colorSpace, isPlanar, hasAlpha);
            for (int i = 0; i < count; ++i, out += 3) {
                out[0] = scratch[4 * i];
                out[1] = scratch[4 * i + 1];
                out[2] = scratch[4 * i + 2];
            }
        }
    }
    return store;
}

std::shared_ptr<CompactBitmap> CompactBitmap::initWithData(const Data& data) {
    std::shared_ptr<BitmapImageRep> bitmap = BitmapImageRep::initWithData(data);
    return initWithBitmap(bitmap.get());
}

std::shared_ptr<CompactBitmap> CompactBitmap::initWithContentsOfFile(const std::string& path) {
    Data contents;
    if (!readFileContents(path, &contents)) return nullptr;
    return initWithData(contents);
}

std::shared_ptr<CompactBitmap> CompactBitmap::initWithPixelSize(int pixelsWide, int pixelsHigh) {
    return std::shared_ptr<CompactBitmap>(
        new CompactBitmap(std::max(1, pixelsWide), std::max(1, pixelsHigh)));
}

std::shared_ptr<CompactBitmap> CompactBitmap::copy() const {
    return std::shared_ptr<CompactBitmap>(new CompactBitmap(*this));
}

std::shared_ptr<CompactBitmap> CompactBitmap::cutFromRect(Rect rect, int pixelsWide,
                                                          int pixelsHigh) const {
    std::shared_ptr<CompactBitmap> cut = initWithPixelSize(pixelsWide, pixelsHigh);
    cut->frame_ = rect;
    cut->blitFromBitmap(*this, rect);
    return cut;
}

void CompactBitmap::blitFromBitmap(const CompactBitmap& source, Rect r) {
    if (&source == this) {
        CompactBitmap original(*this);
        blitFromBitmap(original, r);
        return;
    }
    const int W = pixelsWide_, H = pixelsHigh_;
    const int SW = source.pixelsWide_, SH = source.pixelsHigh_;
    if (SW < 1 || SH < 1) return;
    const Rect F = source.frame_;

    // Byte offset of the source pixel for each destination column. A position that is not a
    // number (a frame of no width) counts as left of the source.
    std::vector<int> columns(static_cast<size_t>(W));
    for (int i = 0; i < W; ++i) {
        double sx = std::floor(((double(r.x()) + double(r.width()) * i / W) - double(F.x())) * SW /
                               double(F.width()));
        int column = !(sx > 0) ? 0 : sx > SW - 1 ? SW - 1 : static_cast<int>(sx);
        columns[static_cast<size_t>(i)] = 3 * column;
    }

    const int* const columnsEnd = columns.data() + W;
    for (int k = 0; k < H; ++k) {  // k counts rows from the bottom
        double sy = std::floor(((double(r.y()) + double(r.height()) * k / H) - double(F.y())) * SH /
                               double(F.height()));
        int sourceRow = !(sy >= 0) ? SH - 1 : sy > SH - 1 ? 0 : SH - 1 - static_cast<int>(sy);
        const uint8_t* in =
            source.data_.data() + static_cast<size_t>(sourceRow) * source.bytesPerRow_;
        uint8_t* out = data_.data() + static_cast<size_t>(H - 1 - k) * bytesPerRow_;
        for (const int* column = columns.data(); column != columnsEnd; ++column, out += 3) {
            const uint8_t* pixel = in + *column;
            out[0] = pixel[0];
            out[1] = pixel[1];
            out[2] = pixel[2];
        }
    }
}

void CompactBitmap::transferContentFrom(const CompactBitmap& other) {
    if (&other == this) return;
    if (pixelsHigh_ != other.pixelsHigh_ || bytesPerRow_ != other.bytesPerRow_)
        data_ = Data(other.data_);
    else
        std::copy(other.data_.begin(), other.data_.end(), data_.begin());
    compression_ = other.compression_;
    frame_ = other.frame_;
    factor_ = other.factor_;
    bytesPerRow_ = other.bytesPerRow_;
    pixelsWide_ = other.pixelsWide_;
    pixelsHigh_ = other.pixelsHigh_;
}

void CompactBitmap::performGaussianBlur(int passes) {
    if (passes <= 0) return;
    uint8_t* pixels = data_.data();
    for (int y = 0; y < pixelsHigh_; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * bytesPerRow_;
        for (int c = 0; c < 3; ++c) blurLine(row + c, pixelsWide_, 3, passes);
    }
    for (int x = 0; x < pixelsWide_; ++x)
        for (int c = 0; c < 3; ++c) blurLine(pixels + 3 * x + c, pixelsHigh_, bytesPerRow_, passes);
}

void CompactBitmap::draw() const {
    if (Graphics* graphics = Graphics::current())
        graphics->drawBitmap(frame_, data_.data(), pixelsWide_, pixelsHigh_, bytesPerRow_);
}

std::shared_ptr<BitmapImageRep> CompactBitmap::nsBitmapRepresentation() const {
    // The platform bitmap takes writable planes; it shares the store's buffer as the
    // store's own users do.
    uint8_t* planes[5] = {const_cast<uint8_t*>(data_.data())};
    std::shared_ptr<BitmapImageRep> bitmap = BitmapImageRep::initWithBitmapDataPlanes(
        planes, pixelsWide_, pixelsHigh_, 8, 3, false, false, NSCalibratedRGBColorSpace,
        bytesPerRow_, 24);
    if (bitmap) bitmap->setSize(frame_.size);
    return bitmap;
}

Data CompactBitmap::TIFFRepresentationUsingCompression(int compression, float factor) const {
    std::shared_ptr<BitmapImageRep> bitmap = nsBitmapRepresentation();
    return bitmap ? bitmap->TIFFRepresentationUsingCompression(compression, factor) : Data();
}

Data CompactBitmap::TIFFRepresentation() const {
    return TIFFRepresentationUsingCompression(compression_, factor_);
}
