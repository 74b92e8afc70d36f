/*
 * Reads runs of pixels from a bitmap as packed 8-bit samples without alpha, one, three or four per
 * pixel. The constructor settles the component count and the colour space to read in from the
 * caller's code; read() then fetches a run with alpha into a local buffer and copies out the
 * colour bytes. hasConsistentLayout is a separate test of a bitmap's sample count against its
 * named space.
 */
#include "export/BitmapSampleReader.h"

#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

BitmapSampleReader::BitmapSampleReader(const BitmapImageRep& bitmap, int colorSpaceCode)
    : bytesPerRow_(bitmap.bytesPerRow()),
      bitsPerSample_(bitmap.bitsPerSample()),
      samplesPerPixel_(bitmap.samplesPerPixel()),
      isPlanar_(bitmap.isPlanar()),
      hasAlpha_(bitmap.hasAlpha()) {
    // The reader keeps these plane pointers, and for grey also the address of the bitmap's colour
    // space name, so the bitmap must outlive it.
    bitmap.getBitmapDataPlanes(planes_);
    switch (colorSpaceCode) {
    case QVWhiteColorSpace:
    case QVBlackColorSpace:
        components_ = 1;
        readAs_ = &bitmap.colorSpaceName();  // keeps its family, so black-based reads as 0 = black
        break;
    case QVCMYKColorSpace:
        components_ = 4;
        readAs_ = &NSDeviceCMYKColorSpace;
        break;
    default:
        components_ = 3;
        readAs_ = &NSDeviceRGBColorSpace;
        break;
    }
    // Holds when the pixels are interleaved 8-bit triples without alpha, the layout read() writes
    // for three components.
    direct_ = components_ == 3 && bitsPerSample_ == 8 && samplesPerPixel_ == 3 && !isPlanar_ && !hasAlpha_;
}

bool BitmapSampleReader::hasConsistentLayout(const BitmapImageRep& bitmap) {
    // Alpha is not a colour: four samples fit RGB when one is alpha, and CMYK when none is.
    int colours = bitmap.samplesPerPixel() - (bitmap.hasAlpha() ? 1 : 0);
    switch (QVColorSpaceFromNamedSpace(bitmap.colorSpaceName())) {
    case QVWhiteColorSpace:
    case QVBlackColorSpace: return colours == 1;
    case QVCalibratedRGBColorSpace:
    case QVDeviceRGBColorSpace: return colours == 3;
    case QVCMYKColorSpace: return colours == 4;
    default: return true;  // nothing is read from it
    }
}

int BitmapSampleReader::read(int x, int y, int count, uint8_t* out) const {
    // Sized for the widest case, five bytes of CMYKA, so count must not exceed maximumPiece. The
    // caller's out needs room for count times the component count.
    uint8_t pixels[maximumPiece * 5];
    if (components_ == 4) {
        QVGetRowCMYKA(planes_, pixels, x, y, count, bytesPerRow_, bitsPerSample_, samplesPerPixel_,
                      *readAs_, isPlanar_, hasAlpha_);
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = pixels + i * 5;
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out[3] = p[3];
            out += 4;
        }
        return count * 4;
    }
    QVGetRowRGBA(planes_, pixels, x, y, count, bytesPerRow_, bitsPerSample_, samplesPerPixel_,
                 *readAs_, isPlanar_, hasAlpha_);
    if (components_ == 1) {
        // Takes the first byte of each four, so pixels 0, 1 and 2 come from offsets 0, 4 and 8.
        for (int i = 0; i < count; ++i) out[i] = pixels[i * 4];
        return count;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * 4;
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out += 3;
    }
    // The result is the number of bytes written, not pixels: 10 RGB pixels give 30.
    return count * 3;
}
