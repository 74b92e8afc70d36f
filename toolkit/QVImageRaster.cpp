/*
 * Turns encoded pictures into premultiplied RGBA rasters. A resource name leads to a path, the
 * path to the file's bytes, the bytes to a bitmap, and the bitmap is converted row by row. A step
 * that fails hands on a null pointer, so a caller has to check just the final result.
 */
#include "toolkit/QVImageRaster.h"

#include <vector>

#include "export/QVBitmapRows.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Data.h"
#include "platform/image/BitmapImageRep.h"

std::shared_ptr<const Raster> QVRasterWithContentsOfFile(const std::string& path) {
    Data contents;
    if (!readFileContents(path, &contents)) return nullptr;
    const std::shared_ptr<BitmapImageRep> bitmap = BitmapImageRep::initWithData(contents);
    return bitmap ? QVRasterFromBitmap(*bitmap) : nullptr;
}

std::shared_ptr<const Raster> QVRasterFromBitmap(const BitmapImageRep& bitmap) {
    const int space = QVColorSpaceFromNamedSpace(bitmap.colorSpaceName());
    if (space == QVCMYKColorSpace || space == QVUnknownColorSpace) return nullptr;

    auto raster = std::make_shared<Raster>(bitmap.pixelsWide(), bitmap.pixelsHigh());
    uint8_t* planes[5];
    bitmap.getBitmapDataPlanes(planes);
    for (int y = 0; y < raster->height; ++y) {
        uint8_t* row = raster->pixelAt(0, y);
        QVGetRowRGBA(planes, row, 0, y, raster->width, bitmap.bytesPerRow(),
                     bitmap.bitsPerSample(), bitmap.samplesPerPixel(), bitmap.colorSpaceName(),
                     bitmap.isPlanar(), bitmap.hasAlpha());
        // The rows come with straight alpha; compositing wants it premultiplied.
        for (int x = 0; x < raster->width; ++x, row += 4) {
            const unsigned alpha = row[3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. Alpha 255 leaves a component as it is and alpha 0 clears it.
            for (int c = 0; c < 3; ++c) row[c] = static_cast<uint8_t>((row[c] * alpha + 127) / 255);
        }
    }
    return raster;
}

std::shared_ptr<const Raster> QVRasterForResource(const std::string& name, const std::string& type) {
    const std::string path = Bundle::mainBundle().pathForResource(name, type);
    return path.empty() ? nullptr : QVRasterWithContentsOfFile(path);
}
