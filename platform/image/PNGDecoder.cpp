// PNG through libpng, keeping grey depths of 1, 2 and 4 bits.
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/DecoderMessages.h"
#include "platform/image/Decoders.h"
#include "platform/image/OpeningBudget.h"
#include "platform/image/ImageMetadata.h"

namespace {

struct Source {
    const Data* data;
    size_t position;
};

void readBytes(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->data->size() - source->position) png_error(png, "the data ends early");
    memcpy(out, source->data->data() + source->position, length);
    source->position += length;
}

void collectError(png_structp png, png_const_charp message) {
    static_cast<DecoderMessages*>(png_get_error_ptr(png))->add(message);
    png_longjmp(png, 1);
}

void collectWarning(png_structp png, png_const_charp message) {
    static_cast<DecoderMessages*>(png_get_error_ptr(png))->add(message);
}

// One decompression; the steps that call libpng hold setjmp in frames of their own, with
// nothing there that longjmp could leave half made.
struct Decompression {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source;

    Decompression(const Data& data, DecoderMessages* messages) : source{&data, 0} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, messages, collectError,
                                     collectWarning);
        if (png) info = png_create_info_struct(png);
        if (info) {
            png_set_read_fn(png, &source, readBytes);
            limitMemory();
        }
    }
    ~Decompression() { png_destroy_read_struct(&png, &info, nullptr); }

    // libpng reads the chunks below whole into a buffer of the length they claim, which a
    // hostile file sets near 2 GB; it only warns that a length is too large. We use none of
    // them, so they are skipped unread (an ICC profile is read within the chunk limit).
    // libpng's own limits are stated, not left to its build.
    void limitMemory() {
        static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0sPLT\0eXIf\0pCAL\0sCAL";
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, 7);
        png_set_user_limits(png, 1000000, 1000000);
        png_set_chunk_cache_max(png, 1000);
        png_set_chunk_malloc_max(png, 8000000);
    }

    // Reads the header and sets the transformations to the bitmap's layout.
    bool readHeader() {
        if (setjmp(png_jmpbuf(png))) return false;
        png_read_info(png, info);
        const int type = png_get_color_type(png, info);
        const int depth = png_get_bit_depth(png, info);
        if (depth == 16) png_set_strip_16(png);
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
            png_set_tRNS_to_alpha(png);
        }
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        return true;
    }

    bool readPixels(png_bytepp rows) {
        if (setjmp(png_jmpbuf(png))) return false;
        png_read_image(png, rows);
        png_read_end(png, nullptr);
        return true;
    }
};

}  // namespace

std::shared_ptr<BitmapImageRep> decodePNG(const Data& data) {
    DecoderMessages messages("PNG");
    Decompression png(data, &messages);
    if (!png.info) return messages.fail("out of memory");
    if (!png.readHeader()) return messages.fail("corrupt data");

    const uint32_t width = png_get_image_width(png.png, png.info);
    const uint32_t height = png_get_image_height(png.png, png.info);
    const int channels = png_get_channels(png.png, png.info);
    const int depth = png_get_bit_depth(png.png, png.info);
    const bool alpha = channels == 2 || channels == 4;
    const std::string& space = channels <= 2 ? NSCalibratedWhiteColorSpace : NSCalibratedRGBColorSpace;
    // The row pointers come on top of the bitmap and the store.
    if (!OpeningBudget::fits(OpeningBudget::pictureBytes(width, height, depth, channels, alpha, false),
                             uint64_t(height) * sizeof(png_bytep)))
        return messages.fail("picture of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels is too large");
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(nullptr, int(width), int(height), depth,
                                                        channels, alpha, false, space, 0, 0);
    if (!rep) return messages.fail("unsupported layout");
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = rep->bitmapData() + size_t(y) * rep->bytesPerRow();
    if (!png.readPixels(rows.data())) return messages.fail("corrupt data");
    if (alpha) premultiplyAlpha(rep.get());
    png_charp profileName;
    int profileCompression;
    png_bytep profile;
    png_uint_32 profileLength;
    if (png_get_iCCP(png.png, png.info, &profileName, &profileCompression, &profile, &profileLength))
        rep->setMetadata(ImageMetadata::initWithICCProfile(Data(profile, profile + profileLength)));

    png_uint_32 xPerUnit, yPerUnit;
    int unit;
    if (png_get_pHYs(png.png, png.info, &xPerUnit, &yPerUnit, &unit) &&
        unit == PNG_RESOLUTION_METER && xPerUnit > 0 && yPerUnit > 0)
        rep->setSize(Size{float(width * 72.0 / (xPerUnit * 0.0254)),
                          float(height * 72.0 / (yPerUnit * 0.0254))});
    messages.logWarnings();
    return rep;
}
