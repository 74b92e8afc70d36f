// The TIFF writer behind BitmapImageRep::TIFFRepresentationUsingCompression.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/ThreadPool.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/DecoderMessages.h"
#include "platform/image/TIFFStreams.h"

namespace {

uint16_t photometricOf(const std::string& space) {
    if (space == NSCalibratedWhiteColorSpace || space == NSDeviceWhiteColorSpace)
        return PHOTOMETRIC_MINISBLACK;
    if (space == NSCalibratedBlackColorSpace || space == NSDeviceBlackColorSpace)
        return PHOTOMETRIC_MINISWHITE;
    if (space == NSDeviceCMYKColorSpace) return PHOTOMETRIC_SEPARATED;
    return PHOTOMETRIC_RGB;
}

// Sets the tags; false when libtiff refuses one (a JPEG bitmap that is not 8-bit, say).
bool writeTags(TIFF* tiff, const BitmapImageRep& rep, int compression, float factor,
               uint32_t rowsPerStrip) {
    const uint16_t photometric = photometricOf(rep.colorSpaceName());
    const bool jpeg = compression == 6;
    // Colour JPEG goes out as YCbCr, converted by libjpeg: the form every reader expects.
    const bool ycbcr = jpeg && photometric == PHOTOMETRIC_RGB && !rep.hasAlpha() &&
                       rep.samplesPerPixel() == 3 && !rep.isPlanar();
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(rep.pixelsWide())) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(rep.pixelsHigh())) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(rep.bitsPerSample())) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(rep.samplesPerPixel())) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
                           rep.isPlanar() ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                           jpeg ? COMPRESSION_JPEG
                                : compression == 5 ? COMPRESSION_LZW : COMPRESSION_NONE) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, ycbcr ? PHOTOMETRIC_YCBCR : photometric);
    // Differences along the rows make LZW worth its name on photographs; libtiff's predictor
    // takes whole-byte samples only.
    if (ok && compression == 5 && rep.bitsPerSample() == 8)
        ok = TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (ok && photometric == PHOTOMETRIC_SEPARATED)
        ok = TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    if (ok && rep.hasAlpha()) {
        const uint16_t associated = EXTRASAMPLE_ASSOCALPHA;
        ok = TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), &associated);
    }
    if (ok && jpeg) {
        const int quality = std::clamp(int(std::lround(100.0f - factor)), 1, 100);
        ok = TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, quality);
        if (ok && ycbcr) ok = TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    // The resolution that gives back the size in points.
    const Size size = rep.size();
    const float xResolution = size.width > 0 ? rep.pixelsWide() * 72.0f / size.width : 72.0f;
    const float yResolution = size.height > 0 ? rep.pixelsHigh() * 72.0f / size.height : 72.0f;
    return ok && TIFFSetField(tiff, TIFFTAG_XRESOLUTION, xResolution) &&
           TIFFSetField(tiff, TIFFTAG_YRESOLUTION, yResolution) &&
           TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

// How the bitmap's rows fall into strips: strip i of plane p has index p × stripsPerPlane + i.
class Strips {
public:
    Strips(const BitmapImageRep& rep, uint32_t rowsPerStrip)
        : rep_(rep),
          rowsPerStrip_(rowsPerStrip),
          rowBytes_((size_t(rep.pixelsWide()) * rep.bitsPerSample() * (rep.isPlanar() ? 1 : rep.samplesPerPixel()) + 7) / 8),
          stripsPerPlane_((uint32_t(rep.pixelsHigh()) + rowsPerStrip - 1) / rowsPerStrip) {
        rep.getBitmapDataPlanes(planes_);
    }

    uint32_t count() const { return stripsPerPlane_ * uint32_t(rep_.numberOfPlanes()); }
    // The strip's samples where the bitmap's rows follow each other without padding, else
    // nullptr; *size their bytes.
    const uint8_t* inPlace(uint32_t index, tmsize_t* size) const {
        if (size_t(rep_.bytesPerRow()) != rowBytes_) return nullptr;
        const uint32_t first = index % stripsPerPlane_ * rowsPerStrip_;
        *size = tmsize_t(std::min(rowsPerStrip_, uint32_t(rep_.pixelsHigh()) - first) * rowBytes_);
        return planes_[index / stripsPerPlane_] + size_t(first) * rowBytes_;
    }
    size_t largest() const { return rowBytes_ * rowsPerStrip_; }
    // Copies the rows of a strip into buffer, without the rows' padding; the bytes copied.
    tmsize_t fill(uint32_t index, uint8_t* buffer) const {
        const uint32_t first = index % stripsPerPlane_ * rowsPerStrip_;
        const uint32_t rows = std::min(rowsPerStrip_, uint32_t(rep_.pixelsHigh()) - first);
        const uint8_t* plane = planes_[index / stripsPerPlane_];
        for (uint32_t r = 0; r < rows; ++r)
            memcpy(buffer + r * rowBytes_, plane + size_t(first + r) * rep_.bytesPerRow(), rowBytes_);
        return tmsize_t(rows * rowBytes_);
    }

private:
    const BitmapImageRep& rep_;
    uint32_t rowsPerStrip_;
    size_t rowBytes_;
    uint32_t stripsPerPlane_;
    uint8_t* planes_[5];
};

// One strip as libtiff codes it: `length` bytes at `offset` of `file`.
struct CodedStrip {
    Data file;
    uint64_t offset = 0, length = 0;
};

// Codes one strip through a handle of its own with the same tags: libtiff starts its coders
// afresh at every strip, so these are the bytes of the strip in the whole file.
bool codeStrip(const BitmapImageRep& rep, int compression, float factor, uint32_t rowsPerStrip,
               uint32_t index, uint8_t* samples, tmsize_t size, CodedStrip* coded) {
    coded->file.clear();
    coded->file.reserve(size_t(size) + 4096);  // the strip, a header and a directory, mostly
    DecoderMessages messages("TIFF", "picture not written");
    TIFF* tiff = openTIFFForWriting(&coded->file, &messages);
    if (!tiff) return false;
    bool ok = writeTags(tiff, rep, compression, factor, rowsPerStrip) &&
              TIFFWriteEncodedStrip(tiff, index, samples, size) >= 0;
    coded->offset = TIFFGetStrileOffset(tiff, index);
    coded->length = TIFFGetStrileByteCount(tiff, index);
    TIFFClose(tiff);
    return ok && coded->offset <= coded->file.size() && coded->length <= coded->file.size() - coded->offset;
}

// Codes the strips on every thread, one round of a strip per thread at a time, and writes
// them in order. The first goes through the handle itself, which so sets up what its coder
// writes once (the JPEG tables).
bool writeStripsAtOnce(TIFF* tiff, const BitmapImageRep& rep, int compression, float factor,
                       uint32_t rowsPerStrip, const Strips& strips, uint8_t* buffer) {
    if (TIFFWriteEncodedStrip(tiff, 0, buffer, strips.fill(0, buffer)) < 0) return false;
    ThreadPool pool;
    const uint32_t window = uint32_t(pool.threads());
    std::vector<CodedStrip> coded(window);
    std::vector<char> ok(window);
    std::vector<std::vector<uint8_t>> samples(window);
    try {
        for (std::vector<uint8_t>& strip : samples) strip.resize(strips.largest());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (uint32_t done = 1; done < strips.count();) {
        const uint32_t count = std::min(window, strips.count() - done);
        pool.forEach(int(count), [&](int i) {
            const uint32_t index = done + uint32_t(i);
            ok[i] = codeStrip(rep, compression, factor, rowsPerStrip, index, samples[i].data(),
                              strips.fill(index, samples[i].data()), &coded[i]);
        });
        for (uint32_t i = 0; i < count; ++i)
            if (!ok[i] || TIFFWriteRawStrip(tiff, done + i, coded[i].file.data() + coded[i].offset,
                                            tmsize_t(coded[i].length)) < 0)
                return false;
        done += count;
    }
    return true;
}

bool writeStrips(TIFF* tiff, const BitmapImageRep& rep, int compression, float factor, uint32_t rowsPerStrip) {
    const Strips strips(rep, rowsPerStrip);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[strips.largest()]);
    if (!buffer) return false;
    if (compression != 1 && strips.count() > 1 && ThreadPool::threadCount() > 1)
        return writeStripsAtOnce(tiff, rep, compression, factor, rowsPerStrip, strips, buffer.get());
    for (uint32_t index = 0; index < strips.count(); ++index) {
        // Uncompressed strips are their samples: written from the bitmap's memory, which libtiff
        // only reads.
        tmsize_t size;
        const uint8_t* samples = compression == 1 ? strips.inPlace(index, &size) : nullptr;
        if (samples ? TIFFWriteRawStrip(tiff, index, const_cast<uint8_t*>(samples), size) < 0
                    : TIFFWriteEncodedStrip(tiff, index, buffer.get(), strips.fill(index, buffer.get())) < 0)
            return false;
    }
    return true;
}

// Writes the bitmap through a handle just opened (or nullptr), and closes it. A failure is
// logged unless it is the file's, which the caller reports.
bool writeTIFF(TIFF* tiff, const BitmapImageRep& rep, int compression, float factor,
               const DecoderMessages& messages, const AtomicFile* file) {
    auto fail = [&](const char* reason) {
        if (!file || !file->error()) messages.fail(reason);
        return false;
    };
    if (!tiff) return fail("cannot start writing");
    // About 64 KiB a strip, in whole multiples of 16 rows as JPEG's 2 x 2 sampling wants.
    const size_t rowBytes = size_t(rep.bytesPerRow()) ? size_t(rep.bytesPerRow()) : 1;
    const uint32_t rowsPerStrip = uint32_t(
        std::min<size_t>(size_t(rep.pixelsHigh()) + 15, std::max<size_t>(16, 65536 / rowBytes)) / 16 * 16);
    const bool written = writeTags(tiff, rep, compression, factor, rowsPerStrip) &&
                         writeStrips(tiff, rep, compression, factor, rowsPerStrip) && TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    return written || fail("cannot write the bitmap as TIFF");
}

// The compressions written, and a layout TIFF can hold: it has no room for padding between
// pixels.
bool writableAsTIFF(const BitmapImageRep& rep, int compression) {
    return (compression == 1 || compression == 5 || compression == 6) &&
           rep.bitsPerPixel() == rep.bitsPerSample() * (rep.isPlanar() ? 1 : rep.samplesPerPixel());
}

}  // namespace

Data BitmapImageRep::TIFFRepresentationUsingCompression(int compression, float factor) const {
    if (!writableAsTIFF(*this, compression)) return {};
    Data data;
    DecoderMessages messages("TIFF", "picture not written");
    if (!writeTIFF(openTIFFForWriting(&data, &messages), *this, compression, factor, messages, nullptr)) return {};
    return data;
}

bool BitmapImageRep::writeTIFFUsingCompression(AtomicFile& file, int compression, float factor) const {
    if (!writableAsTIFF(*this, compression)) return false;
    DecoderMessages messages("TIFF", "picture not written");
    return writeTIFF(openTIFFForWriting(&file, &messages), *this, compression, factor, messages, &file);
}
