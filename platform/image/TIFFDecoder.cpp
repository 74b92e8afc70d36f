// TIFF through libtiff, keeping the file's own layout wherever a bitmap can hold it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/foundation/ThreadPool.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/DecoderMessages.h"
#include "platform/image/Decoders.h"
#include "platform/image/OpeningBudget.h"
#include "platform/image/ImageMetadata.h"
#include "platform/image/TIFFStreams.h"

namespace {

// How the samples of the file map onto the bitmap.
struct Layout {
    uint32_t width = 0, height = 0;
    uint16_t bitsPerSample = 1, samplesPerPixel = 1, planarConfig = PLANARCONFIG_CONTIG;
    bool hasAlpha = false, unassociatedAlpha = false, palette = false;
    const std::string* colorSpace = nullptr;

    int outputBits() const { return bitsPerSample == 16 || palette ? 8 : bitsPerSample; }
    int outputSamples() const { return palette ? 3 : samplesPerPixel; }
    bool planar() const { return planarConfig == PLANARCONFIG_SEPARATE && samplesPerPixel > 1; }
    int planeCount() const { return planar() ? samplesPerPixel : 1; }
    int samplesPerPlanePixel() const { return planar() ? 1 : samplesPerPixel; }
};

// The layout the bitmap keeps, or false when the general RGBA reader must convert the file.
bool nativeLayout(TIFF* tiff, Layout* layout) {
    uint16_t photometric, compression, sampleFormat, extraCount = 0;
    uint16_t* extraTypes = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    const uint16_t bits = layout->bitsPerSample;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return false;
    if (sampleFormat != SAMPLEFORMAT_UINT && sampleFormat != SAMPLEFORMAT_VOID) return false;
    if (compression == COMPRESSION_OJPEG) return false;
    // Tiles are copied into the bitmap at whole bytes; odd tile widths go the general way.
    uint32_t tileWidth = 0;
    if (TIFFIsTiled(tiff) && (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth) || tileWidth % 8))
        return false;

    int colorSamples;
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
        colorSamples = 1, layout->colorSpace = &NSCalibratedWhiteColorSpace;
        break;
    case PHOTOMETRIC_MINISWHITE:
        colorSamples = 1, layout->colorSpace = &NSCalibratedBlackColorSpace;
        break;
    case PHOTOMETRIC_RGB:
        colorSamples = 3, layout->colorSpace = &NSCalibratedRGBColorSpace;
        break;
    case PHOTOMETRIC_YCBCR:
        // libjpeg converts JPEG-compressed meshed YCbCr to RGB; other YCbCr goes the general
        // way (planar YCbCr keeps its subsampled chroma planes as they are).
        if (compression != COMPRESSION_JPEG || bits != 8 || layout->planar()) return false;
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        colorSamples = 3, layout->colorSpace = &NSCalibratedRGBColorSpace;
        break;
    case PHOTOMETRIC_SEPARATED: {
        uint16_t inkSet;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
        if (inkSet != INKSET_CMYK) return false;
        colorSamples = 4, layout->colorSpace = &NSDeviceCMYKColorSpace;
        break;
    }
    case PHOTOMETRIC_PALETTE:
        if (layout->samplesPerPixel != 1) return false;
        layout->palette = true;
        colorSamples = 1, layout->colorSpace = &NSCalibratedRGBColorSpace;
        break;
    default:
        return false;
    }
    if (layout->samplesPerPixel == colorSamples) return extraCount == 0;
    if (layout->samplesPerPixel != colorSamples + 1 || extraCount != 1) return false;
    if (extraTypes[0] != EXTRASAMPLE_ASSOCALPHA && extraTypes[0] != EXTRASAMPLE_UNASSALPHA)
        return false;
    layout->hasAlpha = true;
    layout->unassociatedAlpha = extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
    return true;
}

// Copies count pixels of one plane's row from the file's form into the bitmap's.
class RowConverter {
public:
    RowConverter(TIFF* tiff, const Layout& layout) : layout_(layout) {
        if (!layout.palette) return;
        uint16_t *r, *g, *b;
        TIFFGetField(tiff, TIFFTAG_COLORMAP, &r, &g, &b);
        const size_t entries = size_t(1) << layout.bitsPerSample;
        // Some writers store 8-bit colour maps; 16-bit ones have entries of 256 and more.
        bool eightBit = true;
        for (size_t i = 0; i < entries && eightBit; ++i)
            eightBit = r[i] < 256 && g[i] < 256 && b[i] < 256;
        const int shift = eightBit ? 0 : 8;
        colors_.resize(entries * 3);
        for (size_t i = 0; i < entries; ++i) {
            colors_[3 * i] = uint8_t(r[i] >> shift);
            colors_[3 * i + 1] = uint8_t(g[i] >> shift);
            colors_[3 * i + 2] = uint8_t(b[i] >> shift);
        }
    }

    void convert(const uint8_t* source, uint8_t* target, uint32_t count) const {
        const int bits = layout_.bitsPerSample;
        if (layout_.palette) {
            for (uint32_t x = 0; x < count; ++x, target += 3) {
                size_t index;
                if (bits == 16) {
                    uint16_t v;
                    memcpy(&v, source + 2 * x, 2);
                    index = v;
                } else if (bits == 8) {
                    index = source[x];
                } else {
                    const uint32_t bit = x * bits;
                    index = (source[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                }
                memcpy(target, &colors_[3 * index], 3);
            }
        } else if (bits == 16) {
            const size_t n = size_t(count) * layout_.samplesPerPlanePixel();
            for (size_t i = 0; i < n; ++i) {
                uint16_t v;
                memcpy(&v, source + 2 * i, 2);
                target[i] = uint8_t(v >> 8);
            }
        } else {
            memcpy(target, source, (size_t(count) * bits * layout_.samplesPerPlanePixel() + 7) / 8);
        }
    }

    // Whether convert() copies the bytes of a row as they are.
    bool copiesRows() const { return !layout_.palette && layout_.bitsPerSample != 16; }

    // Byte offset of pixel x in a bitmap row (x is byte aligned wherever it is used: tile edges).
    size_t targetOffset(uint32_t x) const {
        return size_t(x) * layout_.outputBits() * (layout_.planar() ? 1 : layout_.outputSamples()) / 8;
    }

private:
    const Layout& layout_;
    std::vector<uint8_t> colors_;
};

bool readStrips(TIFF* tiff, const Layout& layout, const RowConverter& converter,
                BitmapImageRep* rep, uint8_t* const planes[5]) {
    const tmsize_t size = TIFFScanlineSize(tiff);
    if (size <= 0) return false;
    // Zeroed: some decoders (CCITT) leave the bits past a row's last pixel as they find them.
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(size)]());
    if (!row) return false;
    for (int plane = 0; plane < layout.planeCount(); ++plane)
        for (uint32_t y = 0; y < layout.height; ++y) {
            if (TIFFReadScanline(tiff, row.get(), y, uint16_t(plane)) < 0) return false;
            converter.convert(row.get(), planes[plane] + size_t(y) * rep->bytesPerRow(),
                              layout.width);
        }
    return true;
}

// The strips of a file read and decoded on every thread, each thread reading its run of
// strips through a handle of its own (libtiff decodes every strip on its own). Where the rows
// of the file are the bitmap's, each strip is decoded straight into its rows; only a layout
// that converts (16 bits, a palette) goes through a strip buffer of its thread. False, with
// the library's message of the first strip that fails, as reading row by row would.
bool readStripsAtOnce(TIFF* tiff, const Layout& layout, const RowConverter& converter,
                      BitmapImageRep* rep, uint8_t* const planes[5], DecoderMessages& messages) {
    uint32_t rowsPerStrip = layout.height;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, layout.height);
    const uint32_t stripsPerPlane = (layout.height - 1) / rowsPerStrip + 1;
    const int strips = int(stripsPerPlane * uint32_t(layout.planeCount()));
    const tmsize_t scanline = TIFFScanlineSize(tiff), stripSize = TIFFStripSize(tiff);
    if (scanline <= 0 || stripSize <= 0) return false;
    const bool inPlace = converter.copiesRows() && scanline == rep->bytesPerRow();
    // A handle of one's own converts JPEG's YCbCr to RGB as the first one was told to.
    uint16_t photometric = 0;
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    ThreadPool pool;
    std::vector<DecoderMessages> runMessages(size_t(pool.rangesFor(strips)), DecoderMessages("TIFF"));
    std::vector<int> failedAt(runMessages.size(), strips);  // the strip each run failed at
    pool.forEachRange(strips, [&](int run, int first, int end) {
        DecoderMessages& said = runMessages[size_t(run)];
        TIFF* own = openTIFFAgainForReading(tiff, &said);
        if (own && photometric == PHOTOMETRIC_YCBCR) TIFFSetField(own, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        std::unique_ptr<uint8_t[]> strip(own && !inPlace ? new (std::nothrow) uint8_t[size_t(stripSize)]() : nullptr);
        const bool ready = own && (inPlace || strip);
        for (int s = first; s < end && ready; ++s) {
            const uint32_t row = uint32_t(s) % stripsPerPlane * rowsPerStrip;
            const uint32_t rows = std::min(rowsPerStrip, layout.height - row);
            uint8_t* target = planes[uint32_t(s) / stripsPerPlane] + size_t(row) * rep->bytesPerRow();
            const tmsize_t bytes = tmsize_t(rows) * scanline;
            if (TIFFReadEncodedStrip(own, uint32_t(s), inPlace ? target : strip.get(), bytes) < bytes) {
                failedAt[size_t(run)] = s;
                break;
            }
            if (!inPlace)
                for (uint32_t r = 0; r < rows; ++r)
                    converter.convert(strip.get() + size_t(r) * size_t(scanline),
                                      target + size_t(r) * rep->bytesPerRow(), layout.width);
        }
        if (!ready) failedAt[size_t(run)] = first;
        if (own) TIFFClose(own);
    });
    for (size_t run = 0; run < runMessages.size(); ++run)
        if (failedAt[run] < strips) {
            for (const std::string& message : runMessages[run].messages()) messages.add(message);
            return false;
        }
    return true;
}

bool readTiles(TIFF* tiff, const Layout& layout, const RowConverter& converter,
               BitmapImageRep* rep, uint8_t* const planes[5]) {
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const tmsize_t size = TIFFTileSize(tiff), rowSize = TIFFTileRowSize(tiff);
    if (tileWidth == 0 || tileHeight == 0 || size <= 0 || rowSize <= 0) return false;
    std::unique_ptr<uint8_t[]> tile(new (std::nothrow) uint8_t[size_t(size)]());
    if (!tile) return false;
    for (int plane = 0; plane < layout.planeCount(); ++plane)
        for (uint32_t y = 0; y < layout.height; y += tileHeight)
            for (uint32_t x = 0; x < layout.width; x += tileWidth) {
                if (TIFFReadTile(tiff, tile.get(), x, y, 0, uint16_t(plane)) < 0) return false;
                const uint32_t rows = std::min(tileHeight, layout.height - y);
                const uint32_t count = std::min(tileWidth, layout.width - x);
                for (uint32_t r = 0; r < rows; ++r)
                    converter.convert(tile.get() + size_t(r) * rowSize,
                                      planes[plane] + size_t(y + r) * rep->bytesPerRow() +
                                          converter.targetOffset(x),
                                      count);
            }
    return true;
}

std::shared_ptr<BitmapImageRep> readNative(TIFF* tiff, const Layout& layout,
                                           DecoderMessages& messages) {
    // Strips are read (and decoded) on every thread, one strip at a time on one: the same reads
    // of the file whatever the thread count. They go straight into the bitmap where its rows are
    // the file's, else each through a buffer of one strip, which the budget counts either way;
    // tiles one at a time.
    const bool atOnce = TIFFNumberOfStrips(tiff) > 1;
    const uint64_t piece = std::min(TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff),
                                    OpeningBudget::budgetBytes + 1);
    const uint64_t readers =
        atOnce && !TIFFIsTiled(tiff) ? std::min<uint64_t>(ThreadPool::threadCount(), TIFFNumberOfStrips(tiff)) : 1;
    if (!OpeningBudget::fits(OpeningBudget::pictureBytes(layout.width, layout.height, layout.outputBits(),
                                                         layout.outputSamples(), layout.hasAlpha, layout.planar()),
                             piece * readers))
        return messages.fail("picture of " + std::to_string(layout.width) + " x " +
                             std::to_string(layout.height) + " pixels is too large");
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, int(layout.width), int(layout.height), layout.outputBits(),
        layout.outputSamples(), layout.hasAlpha, layout.planar(), *layout.colorSpace, 0, 0);
    if (!rep) return messages.fail("unsupported layout");
    uint8_t* planes[5];
    rep->getBitmapDataPlanes(planes);
    const RowConverter converter(tiff, layout);
    const bool read = TIFFIsTiled(tiff) ? readTiles(tiff, layout, converter, rep.get(), planes)
                      : atOnce          ? readStripsAtOnce(tiff, layout, converter, rep.get(), planes, messages)
                                        : readStrips(tiff, layout, converter, rep.get(), planes);
    if (!read) return messages.fail("corrupt data");
    if (layout.unassociatedAlpha) premultiplyAlpha(rep.get());
    return rep;
}

// Everything else libtiff can read, as 8-bit RGB with associated alpha where the file has any.
std::shared_ptr<BitmapImageRep> readConverted(TIFF* tiff, const Layout& layout,
                                              DecoderMessages& messages) {
    char problem[1024] = "";
    TIFFRGBAImage image;
    // Stopping on the first strip or tile that cannot be read, so that a file without its
    // pixels is refused rather than shown blank.
    if (!TIFFRGBAImageOK(tiff, problem) || !TIFFRGBAImageBegin(&image, tiff, 1, problem))
        return messages.fail(problem);
    const bool alpha = image.alpha != 0;
    // The whole picture as 32-bit pixels, and libtiff's buffer of one strip or tile, come on
    // top of the bitmap.
    const uint64_t rasterBytes = uint64_t(layout.width) * layout.height * sizeof(uint32_t);
    const uint64_t piece = TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    auto rep = makeDecodedBitmap(layout.width, layout.height, alpha ? 4 : 3, alpha,
                                 NSCalibratedRGBColorSpace, messages, rasterBytes + piece);
    std::unique_ptr<uint32_t[]> raster;
    if (rep) raster.reset(new (std::nothrow) uint32_t[size_t(layout.width) * layout.height]);
    bool read = false;
    if (raster) {
        image.req_orientation = ORIENTATION_TOPLEFT;
        read = TIFFRGBAImageGet(&image, raster.get(), layout.width, layout.height);
    }
    TIFFRGBAImageEnd(&image);
    if (!rep) return nullptr;
    if (!read) return messages.fail(raster ? "corrupt data" : "out of memory");
    const uint32_t* pixel = raster.get();
    for (uint32_t y = 0; y < layout.height; ++y) {
        uint8_t* out = rep->bitmapData() + size_t(y) * rep->bytesPerRow();
        for (uint32_t x = 0; x < layout.width; ++x, ++pixel) {
            *out++ = uint8_t(TIFFGetR(*pixel));
            *out++ = uint8_t(TIFFGetG(*pixel));
            *out++ = uint8_t(TIFFGetB(*pixel));
            if (alpha) *out++ = uint8_t(TIFFGetA(*pixel));
        }
    }
    return rep;
}

// Uncompressed strips and tiles have the sizes the layout gives them: false when the file is
// too short to hold them all, which is known before anything is allocated for the pixels.
bool holdsUncompressedData(TIFF* tiff, const Layout& layout, uint64_t fileSize) {
    uint16_t compression;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (compression != COMPRESSION_NONE) return true;
    const bool tiled = TIFFIsTiled(tiff);
    const uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint32_t rowsPerStrip = layout.height;
    if (!tiled) TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, layout.height);
    const uint32_t stripsPerPlane = (layout.height - 1) / rowsPerStrip + 1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t firstRow = (i % stripsPerPlane) * rowsPerStrip;
        const uint64_t size = tiled ? TIFFTileSize64(tiff)
                                    : TIFFVStripSize64(tiff, std::min(rowsPerStrip,
                                                                      layout.height - firstRow));
        const uint64_t offset = TIFFGetStrileOffset(tiff, i);
        if (offset > fileSize || size > fileSize - offset) return false;
    }
    return true;
}

// The bitmap the decode would give, without its pixels, with the same refusals of sizes.
std::shared_ptr<BitmapImageRep> layoutOnly(TIFF* tiff, const Layout& layout, bool native,
                                           DecoderMessages& messages) {
    int bits = 8, samples = 3;
    bool alpha = false, planar = false;
    const std::string* space = &NSCalibratedRGBColorSpace;
    uint64_t bytes;
    if (native) {
        bits = layout.outputBits(), samples = layout.outputSamples(), alpha = layout.hasAlpha;
        planar = layout.planar(), space = layout.colorSpace;
        bytes = (uint64_t(layout.width) * bits * (planar ? 1 : samples) + 7) / 8 * layout.height * layout.planeCount();
    } else {
        char problem[1024] = "";
        TIFFRGBAImage image;
        if (!TIFFRGBAImageOK(tiff, problem) || !TIFFRGBAImageBegin(&image, tiff, 0, problem))
            return messages.fail(problem);
        alpha = image.alpha != 0;
        TIFFRGBAImageEnd(&image);
        samples = alpha ? 4 : 3;
        bytes = uint64_t(layout.width) * layout.height * samples;
    }
    if (bytes > BitmapImageRep::maximumBufferBytes)
        return messages.fail("picture of " + std::to_string(layout.width) + " x " +
                             std::to_string(layout.height) + " pixels is too large");
    auto rep = BitmapImageRep::initWithLayout(int(layout.width), int(layout.height), bits, samples,
                                              alpha, planar, *space);
    return rep ? rep : messages.fail("unsupported layout");
}

// The size of the file the handle reads.
uint64_t fileSize(TIFF* tiff) { return uint64_t(TIFFGetSizeProc(tiff)(TIFFClientdata(tiff))); }

// The platform's code and factor for the file's compression.
void readCompression(TIFF* tiff, BitmapImageRep* rep) {
    uint16_t compression;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG) {
        rep->setCompression(compression, 0);
        return;
    }
    float factor = 0;
    uint32_t tableLength = 0;
    void* tables = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_JPEGTABLES, &tableLength, &tables) && tables)
        factor = estimateJPEGFactor(static_cast<const uint8_t*>(tables), tableLength);
    // Else the tables at the head of the first strip or tile, read as it is stored; they come
    // before the scan, well within its first 64 KiB.
    const bool tiled = TIFFIsTiled(tiff);
    const uint64_t offset = TIFFGetStrileOffset(tiff, 0), stored = TIFFGetStrileByteCount(tiff, 0);
    const uint64_t size = fileSize(tiff), count = std::min<uint64_t>(stored, 64 * 1024);
    std::unique_ptr<uint8_t[]> first;
    if (factor == 0 && count > 0 && offset < size && stored <= size - offset)
        first.reset(new (std::nothrow) uint8_t[size_t(count)]);
    if (first) {
        const tmsize_t n = tiled ? TIFFReadRawTile(tiff, 0, first.get(), tmsize_t(count))
                                 : TIFFReadRawStrip(tiff, 0, first.get(), tmsize_t(count));
        if (n > 0) factor = estimateJPEGFactor(first.get(), size_t(n));
    }
    rep->setCompression(6, factor);
}

void readResolution(TIFF* tiff, BitmapImageRep* rep) {
    float x = 0, y = 0;
    uint16_t unit;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit != RESUNIT_INCH && unit != RESUNIT_CENTIMETER) return;
    if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) || !std::isfinite(x) || x <= 0) return;
    if (!TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) || !std::isfinite(y) || y <= 0) y = x;
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    rep->setSize(Size{float(rep->pixelsWide() * 72.0 / (x * perInch)),
                      float(rep->pixelsHigh() * 72.0 / (y * perInch))});
}

void readICCProfile(TIFF* tiff, BitmapImageRep* rep) {
    uint32_t length = 0;
    const uint8_t* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) && profile)
        rep->setMetadata(ImageMetadata::initWithICCProfile(Data(profile, profile + length)));
}

// The picture of the first directory; with pixels false its layout alone, from the tags.
std::shared_ptr<BitmapImageRep> readDirectory(TIFF* tiff, bool pixels, DecoderMessages& messages) {
    Layout layout;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) || layout.width == 0 ||
        layout.height == 0)
        return messages.fail("no picture size");
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planarConfig);
    // A tile never needs to reach past the next multiple of 16 beyond the picture; a larger
    // one, read whole by either way below, would take memory far beyond the picture's own.
    uint32_t tileWidth = 0, tileHeight = 0;
    if (TIFFIsTiled(tiff) && TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth) &&
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight) &&
        (tileWidth > (uint64_t(layout.width) + 15) / 16 * 16 ||
         tileHeight > (uint64_t(layout.height) + 15) / 16 * 16))
        return messages.fail("tiles larger than the picture");
    if (!holdsUncompressedData(tiff, layout, fileSize(tiff))) return messages.fail("the data ends early");
    const bool native = nativeLayout(tiff, &layout);
    auto rep = !pixels ? layoutOnly(tiff, layout, native, messages)
               : native ? readNative(tiff, layout, messages)
                        : readConverted(tiff, layout, messages);
    if (!rep) return nullptr;
    readCompression(tiff, rep.get());
    readResolution(tiff, rep.get());
    readICCProfile(tiff, rep.get());
    return rep;
}

}  // namespace

std::shared_ptr<BitmapImageRep> decodeTIFF(const Data& data) {
    DecoderMessages messages("TIFF");
    TIFF* tiff = openTIFFForReading(data, &messages);
    if (!tiff) return messages.fail("not a readable TIFF file");
    auto rep = readDirectory(tiff, true, messages);
    TIFFClose(tiff);
    if (rep) messages.logWarnings();
    return rep;
}

std::shared_ptr<BitmapImageRep> decodeTIFFFile(int fd, uint64_t size, bool pixels) {
    DecoderMessages messages("TIFF");
    TIFF* tiff = openTIFFForReading(fd, size, &messages);
    if (!tiff) return messages.fail("not a readable TIFF file");
    auto rep = readDirectory(tiff, pixels, messages);
    TIFFClose(tiff);
    if (rep) messages.logWarnings();
    return rep;
}
