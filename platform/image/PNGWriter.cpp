/*
 * Encodes a bitmap as PNG bytes in memory through libpng. The layout is checked first, then each
 * row is copied, has its alpha divided out and goes to libpng, whose output a callback appends to
 * the result. A libpng error is logged and jumps back to the setjmp in the entry function, which
 * frees the libpng structures and returns empty data, so that setjmp must be in place before the
 * rows are written.
 */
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
    // libpng requires that an error handler does not return, so control leaves by the jump.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The PNG colour type of the bitmap's layout; -1 for a layout PNG output does not take.
int colorTypeFor(const BitmapImageRep& bitmap) {
    const std::string& space = bitmap.colorSpaceName();
    const bool grey = space == NSCalibratedWhiteColorSpace || space == NSDeviceWhiteColorSpace;
    const bool rgb = space == NSCalibratedRGBColorSpace || space == NSDeviceRGBColorSpace;
    const int colours = bitmap.samplesPerPixel() - (bitmap.hasAlpha() ? 1 : 0);
    // Alpha is not counted in colours: two samples in a white space pass with alpha and fail
    // without.
    if (bitmap.bitsPerSample() != 8 || bitmap.isPlanar() || !(grey ? colours == 1 : rgb && colours == 3))
        return -1;
    if (grey) return bitmap.hasAlpha() ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    return bitmap.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
}

// The rows of the bitmap through libpng; errors jump back to the caller's setjmp.
void writeRows(png_structp png, png_infop info, const BitmapImageRep& bitmap) {
    const int samples = bitmap.samplesPerPixel();
    const int colours = samples - (bitmap.hasAlpha() ? 1 : 0);
    std::vector<uint8_t> row(static_cast<size_t>(bitmap.pixelsWide()) * samples);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.pixelsWide()),
                 static_cast<png_uint_32>(bitmap.pixelsHigh()), 8, colorTypeFor(bitmap), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < bitmap.pixelsHigh(); ++y) {
        const uint8_t* from = bitmap.bitmapData() + static_cast<size_t>(y) * bitmap.bytesPerRow();
        // The bitmap is const, so alpha is divided out in a copy. Only the samples are copied, not
        // any padding up to bytesPerRow.
        std::copy(from, from + row.size(), row.begin());
        if (bitmap.hasAlpha()) {
            for (size_t p = 0; p < row.size(); p += samples) {
                // Rounded division: a stored 64 under alpha 128 gives (64 * 255 + 64) / 128 = 128.
                // The cap at 255 covers a colour larger than its alpha, and alpha 0 is set apart
                // because it cannot divide.
                const unsigned alpha = row[p + colours];
                for (int c = 0; c < colours; ++c)
                    row[p + c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (row[p + c] * 255u + alpha / 2) / alpha));
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

}  // namespace

Data PNGRepresentation(const BitmapImageRep& bitmap) {
    if (colorTypeFor(bitmap) < 0) return Data();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, reportError, ignoreWarning);
    if (!png) return Data();
    png_infop info = png_create_info_struct(png);
    Data data;
    // Reached a second time when libpng fails; whatever data holds by then is dropped.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Data();
    }
    png_set_write_fn(png, &data, appendToData, nullptr);
    writeRows(png, info, bitmap);
    png_destroy_write_struct(&png, &info);
    return data;
}
