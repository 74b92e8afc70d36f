#include "platform/image/PNGWriter.h"

#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace {

void appendToData(png_structp png, png_bytep bytes, png_size_t length) {
    auto* data = static_cast<Data*>(png_get_io_ptr(png));
    data->insert(data->end(), bytes, bytes + length);
}

void reportError(png_structp png, png_const_charp message) {
    log("PNG writer: %s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

Data PNGRepresentation(const BitmapImageRep& bitmap) {
    const std::string& space = bitmap.colorSpaceName();
    const bool grey = space == NSCalibratedWhiteColorSpace || space == NSDeviceWhiteColorSpace;
    const bool rgb = space == NSCalibratedRGBColorSpace || space == NSDeviceRGBColorSpace;
    const int samples = bitmap.samplesPerPixel();
    const int colours = samples - (bitmap.hasAlpha() ? 1 : 0);
    if (bitmap.bitsPerSample() != 8 || bitmap.isPlanar() || !(grey ? colours == 1 : rgb && colours == 3))
        return Data();

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, reportError, ignoreWarning);
    if (!png) return Data();
    png_infop info = png_create_info_struct(png);
    Data data;
    std::vector<uint8_t> row(static_cast<size_t>(bitmap.pixelsWide()) * samples);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Data();
    }
    png_set_write_fn(png, &data, appendToData, nullptr);
    const int type = grey ? (bitmap.hasAlpha() ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                          : (bitmap.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.pixelsWide()),
                 static_cast<png_uint_32>(bitmap.pixelsHigh()), 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
        const uint8_t* from = bitmap.bitmapData() + static_cast<size_t>(y) * bitmap.bytesPerRow();
        std::copy(from, from + row.size(), row.begin());
        if (bitmap.hasAlpha()) {
            for (size_t p = 0; p < row.size(); p += samples) {
                const unsigned alpha = row[p + colours];
                for (int c = 0; c < colours; ++c)
                    row[p + c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (row[p + c] * 255u + alpha / 2) / alpha));
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return data;
}
