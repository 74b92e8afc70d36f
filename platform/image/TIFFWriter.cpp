// The TIFF writer behind BitmapImageRep::TIFFRepresentationUsingCompression.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/foundation/AtomicFile.h"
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

bool writeStrips(TIFF* tiff, const BitmapImageRep& rep, uint32_t rowsPerStrip) {
    const int spp = rep.isPlanar() ? 1 : rep.samplesPerPixel();
    const size_t rowBytes = (size_t(rep.pixelsWide()) * rep.bitsPerSample() * spp + 7) / 8;
    std::unique_ptr<uint8_t[]> strip(new (std::nothrow) uint8_t[rowBytes * rowsPerStrip]);
    if (!strip) return false;
    uint8_t* planes[5];
    rep.getBitmapDataPlanes(planes);
    const uint32_t height = uint32_t(rep.pixelsHigh());
    const uint32_t stripsPerPlane = (height + rowsPerStrip - 1) / rowsPerStrip;
    for (int plane = 0; plane < rep.numberOfPlanes(); ++plane)
        for (uint32_t s = 0; s < stripsPerPlane; ++s) {
            const uint32_t first = s * rowsPerStrip;
            const uint32_t rows = std::min(rowsPerStrip, height - first);
            for (uint32_t r = 0; r < rows; ++r)
                memcpy(strip.get() + r * rowBytes,
                       planes[plane] + size_t(first + r) * rep.bytesPerRow(), rowBytes);
            if (TIFFWriteEncodedStrip(tiff, plane * stripsPerPlane + s, strip.get(),
                                      tmsize_t(rows * rowBytes)) < 0)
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
                         writeStrips(tiff, rep, rowsPerStrip) && TIFFWriteDirectory(tiff);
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
