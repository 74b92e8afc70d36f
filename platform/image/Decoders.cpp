/*
 * Chooses a decoder by a file's first bytes and gives the decoders shared help with allocation and
 * alpha. Data in memory goes through decodeBitmap; a TIFF on disk can go through decodeTIFFAtPath,
 * which works from an open descriptor. Camera metadata is added once a TIFF, PNG or JPEG has
 * decoded. Failures come back as nullptr.
 */
#include "platform/image/Decoders.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/DecoderMessages.h"
#include "platform/image/OpeningBudget.h"
#include "platform/image/ImageMetadata.h"

namespace {

// Takes the length explicitly because the TIFF signatures contain a zero byte, at which strlen
// would stop. The size test comes first, so short data is never read past its end.
bool startsWith(const uint8_t* bytes, size_t size, const char* signature, size_t length) {
    return size >= length && memcmp(bytes, signature, length) == 0;
}
bool startsWith(const Data& data, const char* signature) {
    return startsWith(data.data(), data.size(), signature, strlen(signature));
}

// Classic and big TIFF, either byte order.
bool hasTIFFSignature(const uint8_t* bytes, size_t size) {
    return startsWith(bytes, size, "II*\0", 4) || startsWith(bytes, size, "MM\0*", 4) ||
           startsWith(bytes, size, "II+\0", 4) || startsWith(bytes, size, "MM\0+", 4);
}

// A photograph's camera metadata is read beside its pixels.
std::shared_ptr<BitmapImageRep> withMetadata(std::shared_ptr<BitmapImageRep> rep, const Data& file) {
    if (rep) ImageMetadata::readInto(*rep, file);
    return rep;
}

}  // namespace

std::shared_ptr<BitmapImageRep> decodeBitmap(const Data& data) {
    if (hasTIFFSignature(data.data(), data.size())) return withMetadata(decodeTIFF(data), data);
    if (startsWith(data, "\x89PNG\r\n\x1a\n")) return withMetadata(decodePNG(data), data);
    if (hasJPEGSignature(data)) return withMetadata(decodeJPEG(data), data);
    if (startsWith(data, "GIF87a") || startsWith(data, "GIF89a")) return decodeGIF(data);
    if (startsWith(data, "BM")) return decodeBMP(data);
    // The size is tested before the two bytes are read; "P1" to "P6" pass, "P7" falls through to
    // the unknown format.
    if (data.size() >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6')
        return decodePNM(data);
    logLine("Picture not read: unknown file format");
    return nullptr;
}

bool hasJPEGSignature(const Data& data) { return startsWith(data, "\xff\xd8\xff"); }

std::shared_ptr<BitmapImageRep> makeDecodedBitmap(uint64_t pixelsWide, uint64_t pixelsHigh,
                                                  int samplesPerPixel, bool hasAlpha,
                                                  const std::string& colorSpaceName,
                                                  const DecoderMessages& messages,
                                                  uint64_t workingBytes, bool padRows) {
    if (pixelsWide < 1 || pixelsHigh < 1) {
        messages.fail("empty picture");
        return nullptr;
    }
    // Checked in 64 bits before the narrowing below, so absurd sizes cannot wrap.
    const uint64_t rowBytes = pixelsWide * uint64_t(samplesPerPixel);
    // Five RGB pixels take 15 bytes, padded to (15 + 7) / 8 * 8 = 16.
    const uint64_t bytesPerRow = padRows ? (rowBytes + 7) / 8 * 8 : rowBytes;
    // Padded RGB rows are the store's own: it takes them over and costs nothing more.
    const uint64_t picture =
        padRows && samplesPerPixel == 3 && !hasAlpha
            ? OpeningBudget::storeBytes(pixelsWide, pixelsHigh)
            : OpeningBudget::pictureBytes(pixelsWide, pixelsHigh, 8, samplesPerPixel, hasAlpha, false);
    if (pixelsWide > INT32_MAX || pixelsHigh > INT32_MAX || bytesPerRow > INT32_MAX ||
        !OpeningBudget::fits(picture, workingBytes)) {
        messages.fail("picture of " + std::to_string(pixelsWide) + " x " +
                      std::to_string(pixelsHigh) + " pixels is too large");
        return nullptr;
    }
    // Null planes ask for zeroed memory of the bitmap's own, and the final 0 lets the bits per
    // pixel follow from the samples.
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, int(pixelsWide), int(pixelsHigh), 8, samplesPerPixel, hasAlpha, false,
        colorSpaceName, int(bytesPerRow), 0);
    // This also covers a buffer above maximumBufferBytes, which the factory refuses on its own
    // account.
    if (!rep) messages.fail("out of memory");
    return rep;
}

// Works in place at any sample depth, with alpha as the last sample. Run it once per bitmap: a
// second pass would darken translucent pixels again.
void premultiplyAlpha(BitmapImageRep* rep) {
    uint8_t* planes[5];
    rep->getBitmapDataPlanes(planes);
    const int bits = rep->bitsPerSample(), spp = rep->samplesPerPixel();
    const unsigned maximum = (1u << bits) - 1;
    auto address = [&](uint8_t* row0[5], int x, int sample, int* shift) {
        // Finds a sample by its bit offset, assuming pixels packed without spare bits. In meshed
        // 4-bit RGBA, sample 2 of pixel 1 starts at bit (4 + 2) * 4 = 24: byte 3, shift 4, the
        // upper half.
        const size_t bit = rep->isPlanar() ? size_t(x) * bits : (size_t(x) * spp + sample) * bits;
        *shift = int(8 - bits - bit % 8);
        return row0[rep->isPlanar() ? sample : 0] + bit / 8;
    };
    for (int y = 0; y < rep->pixelsHigh(); ++y) {
        uint8_t* rows[5];
        for (int p = 0; p < rep->numberOfPlanes(); ++p)
            rows[p] = planes[p] + size_t(y) * rep->bytesPerRow();
        for (int x = 0; x < rep->pixelsWide(); ++x) {
            int shift;
            const uint8_t* alphaByte = address(rows, x, spp - 1, &shift);
            const unsigned alpha = (*alphaByte >> shift) & maximum;
            // Full alpha would leave the samples unchanged.
            if (alpha == maximum) continue;
            for (int s = 0; s < spp - 1; ++s) {
                uint8_t* byte = address(rows, x, s, &shift);
                const unsigned value = (*byte >> shift) & maximum;
                // Half the maximum is added to round to nearest: 201 at alpha 128 gives (25728 +
                // 127) / 255 = 101, where plain division gives 100. The result never exceeds
                // maximum, so it cannot spill into neighbouring samples.
                const unsigned scaled = (value * alpha + maximum / 2) / maximum;
                *byte = uint8_t((*byte & ~(maximum << shift)) | (scaled << shift));
            }
        }
    }
}


bool isTIFFFile(const std::string& path) {
    struct stat info{};
    const int fd = openRegularFile(path, &info);
    if (fd < 0) return false;
    uint8_t head[4];
    // A file shorter than four bytes gives a short read and counts as no TIFF.
    const bool tiff = ::pread(fd, head, 4, 0) == 4 && hasTIFFSignature(head, 4);
    ::close(fd);
    return tiff;
}

// The descriptor stays open for the whole decode and is closed whether or not it succeeds.
// Metadata is then read through the path, also when pixels is false.
std::shared_ptr<BitmapImageRep> decodeTIFFAtPath(const std::string& path, bool pixels) {
    struct stat info{};
    const int fd = openRegularFile(path, &info);
    if (fd < 0) {
        logLine("Cannot read the file " + path);
        return nullptr;
    }
    auto rep = decodeTIFFFile(fd, uint64_t(info.st_size), pixels);
    ::close(fd);
    if (rep) ImageMetadata::readFileInto(*rep, path);
    return rep;
}
