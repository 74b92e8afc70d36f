#include "engine/CompactBitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "engine/BinomialFilters.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ThreadPool.h"
#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/OpeningBudget.h"
#include "platform/view/Graphics.h"

namespace {

// Rows are padded to whole multiples of 8 bytes.
int64_t paddedBytesPerRow(int pixelsWide) { return (3 * int64_t(pixelsWide) + 7) / 8 * 8; }

// 8-bit RGB, three samples a pixel in one plane: the store's own layout but for the padding.
bool isMeshedRGB(const BitmapImageRep& bitmap) {
    const std::string& space = bitmap.colorSpaceName();
    return bitmap.bitsPerSample() == 8 && bitmap.samplesPerPixel() == 3 && bitmap.bitsPerPixel() == 24 &&
           !bitmap.hasAlpha() && !bitmap.isPlanar() &&
           (space == NSCalibratedRGBColorSpace || space == NSDeviceRGBColorSpace);
}

// Whether the store made from the bitmap fits what opening a picture may take: the store, and
// beside it the bitmap unless the store takes its memory over. A 1-bit file of a few bytes can
// describe far more pixels.
bool storeFits(const BitmapImageRep& bitmap, bool takesOver) {
    const int pixelsWide = std::max(0, bitmap.pixelsWide()), pixelsHigh = std::max(0, bitmap.pixelsHigh());
    const uint64_t bitmapBytes =
        takesOver ? 0 : uint64_t(bitmap.bytesPerRow()) * uint64_t(pixelsHigh) * uint64_t(bitmap.numberOfPlanes());
    return paddedBytesPerRow(pixelsWide) <= INT32_MAX &&
           OpeningBudget::fits(OpeningBudget::storeBytes(uint64_t(pixelsWide), uint64_t(pixelsHigh)), bitmapBytes);
}

// One pass down every column at once, row by row, so memory is read in order. The rows above
// the current one are kept from before the pass in `window` (three rows of n bytes: the two
// above and a copy of the current one); the rows below are not yet changed. Beyond the top
// and the bottom stand the first and the last row.
using namespace binomial;

void blurColumns5(uint8_t* pixels, int h, size_t bytesPerRow, size_t n, uint8_t* window) {
    uint8_t* above2 = window;
    uint8_t* above1 = window + n;
    uint8_t* current = window + 2 * n;
    std::copy_n(pixels, n, above2);
    std::copy_n(pixels, n, above1);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * bytesPerRow;
        std::copy_n(row, n, current);
        const uint8_t* below1 = y + 1 < h ? row + bytesPerRow : current;
        const uint8_t* below2 = y + 2 < h ? row + 2 * bytesPerRow : below1;
        filter5(row, above2, above1, current, below1, below2, n);
        uint8_t* oldest = above2;
        above2 = above1;
        above1 = current;
        current = oldest;
    }
}

void blurColumns3(uint8_t* pixels, int h, size_t bytesPerRow, size_t n, uint8_t* window) {
    uint8_t* above = window;
    uint8_t* current = window + n;
    std::copy_n(pixels, n, above);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * bytesPerRow;
        std::copy_n(row, n, current);
        const uint8_t* below = y + 1 < h ? row + bytesPerRow : current;
        filter3(row, above, current, below, n);
        std::swap(above, current);
    }
}

// Byte offset in a source row of the pixel under each of w destination columns (as
// blitFromBitmap reads it); a position that is not a number (a frame of no width) counts as
// left of the source.
void sourceColumns(const CompactBitmap& source, Rect r, int w, std::vector<int>* columns) {
    const int SW = source.pixelsWide();
    const Rect F = source.frame();
    columns->resize(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) {
        double sx = std::floor(((double(r.x()) + double(r.width()) * i / w) - double(F.x())) * SW /
                               double(F.width()));
        int column = !(sx > 0) ? 0 : sx > SW - 1 ? SW - 1 : static_cast<int>(sx);
        (*columns)[static_cast<size_t>(i)] = 3 * column;
    }
}

// The source row under destination row k of h, counted from the bottom.
int sourceRow(const CompactBitmap& source, Rect r, int h, int k) {
    const int SH = source.pixelsHigh();
    const Rect F = source.frame();
    double sy = std::floor(((double(r.y()) + double(r.height()) * k / h) - double(F.y())) * SH /
                           double(F.height()));
    return !(sy >= 0) ? SH - 1 : sy > SH - 1 ? 0 : SH - 1 - static_cast<int>(sy);
}

}  // namespace

void CompactBitmap::takeFieldsOf(const BitmapImageRep& bitmap) {
    bitmap.getCompression(&compression_, &factor_);
    frame_ = Rect(Point{0, 0}, bitmap.size());
    metadata_ = bitmap.metadata();
}

CompactBitmap::CompactBitmap(int pixelsWide, int pixelsHigh)
    : data_(static_cast<size_t>(paddedBytesPerRow(pixelsWide)) * static_cast<size_t>(pixelsHigh)),
      frame_(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)),
      bytesPerRow_(static_cast<int>(paddedBytesPerRow(pixelsWide))),
      pixelsWide_(pixelsWide),
      pixelsHigh_(pixelsHigh) {}

std::shared_ptr<CompactBitmap> CompactBitmap::initWithBitmap(const BitmapImageRep* bitmap) {
    if (!bitmap || bitmap->colorSpaceName() == NSDeviceCMYKColorSpace) return nullptr;
    const int pixelsWide = std::max(0, bitmap->pixelsWide());
    const int pixelsHigh = std::max(0, bitmap->pixelsHigh());
    if (!storeFits(*bitmap, false)) {
        logLine("Picture not opened: picture of " + std::to_string(pixelsWide) + " x " + std::to_string(pixelsHigh) +
                " pixels is too large");
        return nullptr;
    }
    std::shared_ptr<CompactBitmap> store;
    try {
        store.reset(new CompactBitmap(pixelsWide, pixelsHigh));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    store->takeFieldsOf(*bitmap);

    uint8_t* planes[5];
    bitmap->getBitmapDataPlanes(planes);
    const int bytesPerRow = bitmap->bytesPerRow(), bitsPerSample = bitmap->bitsPerSample();
    const size_t rowSamples = 3 * static_cast<size_t>(pixelsWide);
    if (isMeshedRGB(*bitmap)) {  // the samples as the row reader would give them
        for (int y = 0; y < pixelsHigh; ++y)
            std::copy_n(planes[0] + static_cast<size_t>(y) * bytesPerRow, rowSamples,
                        store->data_.data() + static_cast<size_t>(y) * store->bytesPerRow_);
        return store;
    }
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

std::shared_ptr<CompactBitmap> CompactBitmap::initTakingBitmap(std::shared_ptr<BitmapImageRep> bitmap) {
    // The bitmap's memory is the store's buffer when its rows are whole multiples of 8 bytes
    // of meshed RGB: nothing to pad, nothing to convert.
    const bool takeable = bitmap && bitmap.use_count() == 1 && isMeshedRGB(*bitmap) &&
                          bitmap->bytesPerRow() == paddedBytesPerRow(bitmap->pixelsWide()) &&
                          storeFits(*bitmap, true);
    if (!takeable) return initWithBitmap(bitmap.get());
    std::shared_ptr<CompactBitmap> store(new CompactBitmap(0, 0));
    store->takeFieldsOf(*bitmap);
    store->bytesPerRow_ = bitmap->bytesPerRow();
    store->pixelsWide_ = bitmap->pixelsWide();
    store->pixelsHigh_ = bitmap->pixelsHigh();
    if (!bitmap->releaseOwnedData(&store->data_)) return initWithBitmap(bitmap.get());
    return store;
}

std::shared_ptr<CompactBitmap> CompactBitmap::initWithData(const Data& data) {
    return initTakingBitmap(BitmapImageRep::initWithData(data));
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
    // The table is kept between calls, so refilling a preview as it scrolls allocates nothing.
    thread_local std::vector<int> columns;
    sourceColumns(source, r, W, &columns);

    const int* const columnsEnd = columns.data() + W;
    for (int k = 0; k < H; ++k) {  // k counts rows from the bottom
        const uint8_t* in =
            source.data_.data() + static_cast<size_t>(sourceRow(source, r, H, k)) * source.bytesPerRow_;
        uint8_t* out = data_.data() + static_cast<size_t>(H - 1 - k) * bytesPerRow_;
        for (const int* column = columns.data(); column != columnsEnd; ++column, out += 3) {
            const uint8_t* pixel = in + *column;
            out[0] = pixel[0];
            out[1] = pixel[1];
            out[2] = pixel[2];
        }
    }
}

void CompactBitmap::blitBlurredFromBitmap(const CompactBitmap& source, Rect r, ThreadPool& pool) {
    if (&source == this) {
        CompactBitmap original(*this);
        blitBlurredFromBitmap(original, r, pool);
        return;
    }
    const int W = pixelsWide_, H = pixelsHigh_;
    const int SW = source.pixelsWide_, SH = source.pixelsHigh_;
    if (SW < 1 || SH < 1 || W < 1 || H < 1) return;
    // Scratch kept between calls, one for each band, so refilling a preview as it scrolls
    // allocates nothing once the pool's threads run.
    thread_local std::vector<int> columns;
    thread_local std::vector<std::vector<uint8_t>> scratch;
    sourceColumns(source, r, W, &columns);
    struct Band {
        const CompactBitmap& source;
        CompactBitmap& target;
        Rect r;
        int bands;
        // The rows of the band from the top: the row pass of the source rows the column pass
        // reaches (row r in slot r % 5) over the columns shown, first to last, then the column
        // pass at the columns.
        void run(int band, const std::vector<int>& columns, std::vector<uint8_t>& scratch) const {
            const int W = target.pixelsWide_, H = target.pixelsHigh_;
            const int SW = source.pixelsWide_, SH = source.pixelsHigh_;
            const size_t n = 3 * static_cast<size_t>(SW);
            scratch.resize(5 * n);
            uint8_t* const ring = scratch.data();
            const auto [lowest, highest] = std::minmax_element(columns.begin(), columns.end());
            const int first = *lowest / 3, last = *highest / 3;
            // Within these the five pixels of the row pass lie in the row; beyond, the end
            // pixels stand in for those outside it, as in blurRow.
            const int inFirst = std::max(first, 2), inLast = std::min(last, SW - 3);
            int held[5] = {-1, -1, -1, -1, -1};
            auto rowPass = [&](int row) -> const uint8_t* {
                uint8_t* slot = ring + static_cast<size_t>(row % 5) * n;
                if (held[row % 5] == row) return slot;
                held[row % 5] = row;
                const uint8_t* in = source.data_.data() + static_cast<size_t>(row) * source.bytesPerRow_;
                if (SW < 3) {  // no row pass
                    std::copy_n(in, n, slot);
                    return slot;
                }
                if (inFirst <= inLast) {
                    const uint8_t* p = in + 3 * static_cast<size_t>(inFirst - 2);
                    filter5(slot + 3 * static_cast<size_t>(inFirst), p, p + 3, p + 6, p + 9, p + 12,
                            3 * static_cast<size_t>(inLast - inFirst + 1));
                }
                for (int x = first; x <= last; ++x) {
                    if (x == inFirst && inFirst <= inLast) x = inLast + 1;
                    if (x > last) break;
                    int at[5];
                    for (int t = 0; t < 5; ++t) at[t] = 3 * std::clamp(x + t - 2, 0, SW - 1);
                    for (int c = 0; c < 3; ++c)
                        slot[3 * x + c] = tap5(in[at[0] + c], in[at[1] + c], in[at[2] + c], in[at[3] + c], in[at[4] + c]);
                }
                return slot;
            };
            const int reach = SH >= 3 ? 2 : 0;  // no column pass for fewer than three rows
            for (int j = ThreadPool::rangeStart(H, bands, band), end = ThreadPool::rangeStart(H, bands, band + 1);
                 j < end; ++j) {
                const int row = sourceRow(source, r, H, H - 1 - j);
                // Beyond the top and the bottom stand the first and the last row.
                const uint8_t* rows[5];
                for (int t = 0; t < 5; ++t) rows[t] = rowPass(std::clamp(row + (reach ? t - 2 : 0), 0, SH - 1));
                uint8_t* out = target.data_.data() + static_cast<size_t>(j) * target.bytesPerRow_;
                for (const int* column = columns.data(); column != columns.data() + W; ++column)
                    for (int c = 0; c < 3; ++c, ++out) {
                        const size_t at = static_cast<size_t>(*column + c);
                        *out = reach ? tap5(rows[0][at], rows[1][at], rows[2][at], rows[3][at], rows[4][at])
                                     : rows[2][at];
                    }
            }
        }
    };
    const Band job{source, *this, r, pool.rangesFor(H)};
    if (scratch.size() < static_cast<size_t>(job.bands)) scratch.resize(static_cast<size_t>(job.bands));
    struct Shared {
        const std::vector<int>& columns;
        std::vector<std::vector<uint8_t>>& scratch;
    } shared{columns, scratch};
    pool.forEach(job.bands, [&job, &shared](int band) { job.run(band, shared.columns, shared.scratch[band]); });
}

void CompactBitmap::transferContentFrom(const CompactBitmap& other) {
    if (&other == this) return;
    if (pixelsHigh_ != other.pixelsHigh_ || bytesPerRow_ != other.bytesPerRow_)
        data_ = other.data_;
    else
        std::copy_n(other.data_.data(), other.data_.size(), data_.data());
    compression_ = other.compression_;
    frame_ = other.frame_;
    factor_ = other.factor_;
    bytesPerRow_ = other.bytesPerRow_;
    pixelsWide_ = other.pixelsWide_;
    pixelsHigh_ = other.pixelsHigh_;
    metadata_ = other.metadata_;
}

void CompactBitmap::performGaussianBlur(int passes) {
    if (passes <= 0) return;
    const int w = pixelsWide_, h = pixelsHigh_;
    const size_t n = 3 * static_cast<size_t>(w), stride = static_cast<size_t>(bytesPerRow_);
    uint8_t* pixels = data_.data();
    ThreadPool pool;
    // Rows in bands, then columns in stripes of whole cache lines; each with scratch of a few
    // of its own lines, never of the picture's size.
    pool.forEachRange(h, [&](int, int first, int end) {
        std::vector<uint8_t> extended(n + 12);
        for (int y = first; y < end; ++y) blurRow(pixels + y * stride, w, passes, extended.data());
    });
    constexpr size_t line = 64;
    const int lines = static_cast<int>((n + line - 1) / line);
    pool.forEachRange(lines, [&](int, int first, int end) {
        const size_t left = first * line, width = std::min(n, end * line) - left;
        std::vector<uint8_t> window(3 * width);
        for (int k = 0; k < passes / 2 && h >= 3; ++k) blurColumns5(pixels + left, h, stride, width, window.data());
        if (passes % 2 && h >= 2) blurColumns3(pixels + left, h, stride, width, window.data());
    });
}

std::array<uint64_t, 256> CompactBitmap::sampleCounts() const {
    ThreadPool pool;
    std::vector<std::array<uint32_t, 3 * 256>> bands(static_cast<size_t>(pool.rangesFor(pixelsHigh_)));
    const size_t n = 3 * static_cast<size_t>(pixelsWide_);
    pool.forEachRange(pixelsHigh_, [&](int band, int first, int end) {
        // One table per channel: the three samples of a pixel, often alike, never wait on one
        // counter. A store holds fewer than 2^32 pixels, so no count overflows.
        std::array<uint32_t, 3 * 256>& counts = bands[static_cast<size_t>(band)];
        counts.fill(0);
        for (int y = first; y < end; ++y) {
            const uint8_t* row = data_.data() + static_cast<size_t>(y) * bytesPerRow_;
            for (const uint8_t *p = row, *rowEnd = row + n; p < rowEnd; p += 3)
                ++counts[p[0]], ++counts[256 + p[1]], ++counts[512 + p[2]];
        }
    });
    std::array<uint64_t, 256> total{};
    for (const auto& counts : bands)
        for (int i = 0; i < 256; ++i) total[i] += uint64_t(counts[i]) + counts[256 + i] + counts[512 + i];
    return total;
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
    if (bitmap) {
        bitmap->setSize(frame_.size);
        bitmap->setMetadata(metadata_);
    }
    return bitmap;
}

Data CompactBitmap::TIFFRepresentationUsingCompression(int compression, float factor) const {
    std::shared_ptr<BitmapImageRep> bitmap = nsBitmapRepresentation();
    return bitmap ? bitmap->TIFFRepresentationUsingCompression(compression, factor) : Data();
}

Data CompactBitmap::TIFFRepresentation() const {
    return TIFFRepresentationUsingCompression(compression_, factor_);
}
