// The same TIFF bytes decoded from memory (as the clipboard hands them over) and from an open
// file (as a document opens them) give the same answer: both refuse, or both give the same
// bitmap, field by field and byte by byte. Anything else aborts.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzInput.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Decoders.h"

namespace {

// The bytes of the bitmap's planes, row by row without what lies past a row's last byte.
bool samePixels(const BitmapImageRep& a, const BitmapImageRep& b) {
    uint8_t* planesA[5];
    uint8_t* planesB[5];
    a.getBitmapDataPlanes(planesA);
    b.getBitmapDataPlanes(planesB);
    const size_t rowBytes = (size_t(a.pixelsWide()) * a.bitsPerPixel() + 7) / 8;
    for (int p = 0; p < a.numberOfPlanes(); ++p)
        for (int y = 0; y < a.pixelsHigh(); ++y)
            if (memcmp(planesA[p] + size_t(y) * a.bytesPerRow(), planesB[p] + size_t(y) * b.bytesPerRow(), rowBytes))
                return false;
    return true;
}

bool same(const BitmapImageRep& a, const BitmapImageRep& b) {
    int compressionA, compressionB;
    float factorA, factorB;
    a.getCompression(&compressionA, &factorA);
    b.getCompression(&compressionB, &factorB);
    return a.pixelsWide() == b.pixelsWide() && a.pixelsHigh() == b.pixelsHigh() &&
           a.bitsPerSample() == b.bitsPerSample() && a.samplesPerPixel() == b.samplesPerPixel() &&
           a.hasAlpha() == b.hasAlpha() && a.isPlanar() == b.isPlanar() &&
           a.colorSpaceName() == b.colorSpaceName() && a.bitsPerPixel() == b.bitsPerPixel() &&
           a.bytesPerRow() == b.bytesPerRow() && a.size() == b.size() && compressionA == compressionB &&
           factorA == factorB && samePixels(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LogCapture quiet;
    const int fd = memfd_create("tiff", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (size > 0 && ::write(fd, data, size) != ssize_t(size)) {
        ::close(fd);
        return 0;
    }
    const std::shared_ptr<BitmapImageRep> fromFile = decodeTIFFFile(fd, size, true);
    ::close(fd);
    const std::shared_ptr<BitmapImageRep> fromMemory = decodeTIFF(bytesOf(data, size));
    if (bool(fromFile) != bool(fromMemory) || (fromFile && !same(*fromFile, *fromMemory))) {
        std::fprintf(stderr, "tiff_file_memory: the file %s, memory %s\n", fromFile ? "reads" : "is refused",
                     fromMemory ? (fromFile ? "reads another picture" : "reads") : "is refused");
        std::abort();
    }
    return 0;
}
